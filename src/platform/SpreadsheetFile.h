#pragma once
#include <QByteArray>
#include <QString>

namespace kavro::platform::spreadsheet {

// Writes the finished file beside the target and renames it into place; on any failure an
// AppError names the file and the reason, and the target is left as it was.
void saveWholeFile(const QString& path, const QByteArray& contents);

}  // namespace kavro::platform::spreadsheet
