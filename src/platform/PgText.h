#pragma once
#include <QByteArray>
#include <QHash>
#include <QSqlQuery>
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

// Reads a whole result field by field as pgValue does. A date or time is read into the local
// time zone, which costs a look-up of the zone each time: a text met before in its column is
// not read again (a list's dates repeat from row to row).
class PgResultReader {
public:
    explicit PgResultReader(const PGresult* result);
    int rowCount() const { return PQntuples(m_result); }
    int columnCount() const { return PQnfields(m_result); }
    QVariant value(int row, int column);

private:
    const PGresult* m_result;
    QVector<QHash<QByteArray, QVariant>> m_datas;  // per date or time column; empty for the others
    QVector<bool> m_ehData;
};

// The result a select of the PostgreSQL driver holds whole, or nullptr (another driver, or a
// result read row by row).
const PGresult* pgResult(const QSqlQuery& query);

}  // namespace kavro::platform
