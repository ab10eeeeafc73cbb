#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <libpq-fe.h>

namespace kavro::platform {

// A statement with `:name` parameters as the client library takes it: `$n` in the text (quoted
// texts, quoted names and `::` casts left alone) and the values in order, as text; a null value
// stays null. A name without a value binds as null.
struct PgStatement {
    QByteArray text;
    QVector<QByteArray> values;
    QVector<bool> nulls;
};
PgStatement pgStatement(const QString& sql, const QVariantMap& params);

// The value of one field of a result, of the type and with the null the database driver gives
// (numeric as a double, dates as dates, a null typed as its column).
QVariant pgValue(const PGresult* result, int row, int column);

}  // namespace kavro::platform
