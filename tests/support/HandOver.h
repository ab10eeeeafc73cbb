#pragma once
#include <QSqlDatabase>
#include <QString>

namespace kavro::test {

// One hand-over row on `session`, as the host writes them before it calls DBSync.
void insertHandOver(const QSqlDatabase& session, const QString& name, int order, const QString& value);

}  // namespace kavro::test
