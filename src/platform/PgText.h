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

// Reads a whole result field by field as pgValue does. Each text met before in its column gives
// the value read the first time (a list's dates, towns, names and totals repeat from row to row):
// a date or time would cost a look-up of the local time zone, a text a new string. Equal values,
// of the same type, as a fresh reading gives. The result must outlive the reader.
class PgResultReader {
public:
    explicit PgResultReader(const PGresult* result);
    int rowCount() const { return PQntuples(m_result); }
    int columnCount() const { return PQnfields(m_result); }
    QVariant value(int row, int column);

private:
    struct Coluna {
        Oid tipo = 0;
        bool data = false;    // a date or time: remembered however seldom it repeats
        bool lembra = true;   // off for a column whose values hardly repeat
        qsizetype repetidas = 0;
        QHash<QByteArray, QVariant> lidas;  // keyed by the text inside the result
        QByteArray ultimaChave;             // the text read last, and its value
        QVariant ultimoValor;
        bool temUltima = false;             // an empty text equals the null array: not yet read
    };
    QVariant le(int row, int column) const;

    const PGresult* m_result;
    QVector<Coluna> m_colunas;
};

// The result a select of the PostgreSQL driver holds whole, or nullptr (another driver, or a
// result read row by row).
const PGresult* pgResult(const QSqlQuery& query);

}  // namespace kavro::platform
