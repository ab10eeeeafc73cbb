#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kavro::test {

// A file's bytes; "<missing PATH>" when it cannot be read, so a comparison names the file that
// was not there.
QByteArray fileBytes(const QString& path);

// The files of a folder, by name.
QStringList fileNames(const QString& folder);
// Every file of a folder, by name, hidden ones included (the temporary files a writer leaves).
QStringList allFileNames(const QString& folder);

}  // namespace kavro::test
