#pragma once
#include <QString>

// The host hands its libpq connection string to libpq as the user wrote it. Qt's PostgreSQL
// driver builds libpq's string from its setters (host, database, user, password, port) and then
// appends the connect options, with every ";" in them turned into a blank. So the host leaves
// the setters empty and gives the whole string as the connect options; libpq then reads the
// same pairs the user wrote (quoted values, escapes and blanks inside quotes included).
//
// Returns the connect options for the string. Throws std::invalid_argument, with a text for the
// user, on the forms this hand-over would change: an empty string (libpq would fall back to its
// defaults), a ";" anywhere (the driver would turn it into a blank) and the URI form
// "postgresql://…" (libpq recognises it only at the very start, and the driver puts a blank there).
QString qpsqlConnectOptions(const QString& conninfo);
