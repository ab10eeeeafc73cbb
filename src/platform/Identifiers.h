#pragma once
#include <QString>

namespace kavro::platform {

// SQL identifiers (tables, columns, sequences, optionally schema-qualified) may only come from
// the library's own code; anything else is refused before it can reach a statement's text.
bool isSqlIdentifier(const QString& text);
// Throws AppError naming the refused text when it is not an identifier; returns it otherwise.
const QString& requireSqlIdentifier(const QString& text);

}  // namespace kavro::platform
