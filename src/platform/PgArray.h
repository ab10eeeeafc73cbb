#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace kavro::platform {

// The text of a PostgreSQL array value, bound as one parameter and cast in the statement
// (`CAST(:PEDIDOS AS bigint[])`), so a set of rows travels in one statement without any value
// pasted into the SQL.

// "{1,2,3}"
QString pgArrayLiteral(const QVector<qint64>& valores);
// Each text quoted (`"` and `\` escaped); an empty text is NULL, as a bound empty text is.
QString pgArrayLiteral(const QStringList& valores);

}  // namespace kavro::platform
