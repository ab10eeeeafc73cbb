#include "platform/Identifiers.h"

#include "platform/Errors.h"

#include <QRegularExpression>

namespace kavro::platform {

bool isSqlIdentifier(const QString& text) {
    // One to three dot-separated plain names: schema.table.column at most.
    static const QRegularExpression pattern("^[A-Za-z_][A-Za-z0-9_$]{0,62}(\\.[A-Za-z_][A-Za-z0-9_$]{0,62}){0,2}$");
    return pattern.match(text).hasMatch();
}

const QString& requireSqlIdentifier(const QString& text) {
    if (!isSqlIdentifier(text)) throw AppError(QString("Identificador SQL inválido: \"%1\".").arg(text));
    return text;
}

}  // namespace kavro::platform
