#pragma once
// The suite's side of a session with the library: the database opened from the user's
// connection string and the hand-over rows the library reads back in DBSync.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Opens the database under `connectionName`; libpq receives the user's string unchanged (see
// ConnectionString.h). Throws std::runtime_error with the driver's message.
QSqlDatabase openDatabase(const QString& connectionString, const QString& connectionName);

// Runs one statement with positional values; throws std::runtime_error with the server's message.
QSqlQuery exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// The connection parameters the library reads back, as rows of this session (what the
// connection turned out to be is asked of libpq itself, never read again from the string), and
// the session's company.
void writeHandOver(QSqlDatabase& db, const QString& language, const QString& company);
