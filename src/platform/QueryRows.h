#pragma once
#include "platform/Query.h"

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>
#include <memory>
#include <optional>

namespace kavro::platform {

struct PgStatement;

// The rows of a select read once, in order, by a large reader (an export), with a memory that
// does not grow with the rows: the select runs as a server cursor and the rows come a batch at a
// time (`kRowsPerBatch`), so only one batch is ever held here. The row count is known up front.
// Any row can be read (going back fetches its batch again), but reading in order fetches each
// batch once. Fields by name (case-insensitive, as the suite's column names) or by position;
// the values are those Query::value gives. Inside a transaction every cursor statement runs
// under a savepoint, so a failed select leaves the transaction usable, as Query does.
// On a session that is not PostgreSQL the whole result is held instead.
class QueryRows {
public:
    static constexpr int kRowsPerBatch = 1000;

    // Runs `query` (its text and bound values already set).
    explicit QueryRows(Query query);
    ~QueryRows();
    QueryRows(const QueryRows&) = delete;
    QueryRows& operator=(const QueryRows&) = delete;

    int rowCount() const { return m_rowCount; }
    const QStringList& fieldNames() const { return m_fields; }  // upper case, in the select's order
    int fieldIndex(const QString& name) const;                  // -1 when absent
    // Throws AppError for a row or field that is not there, as DataSet does.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;
    // The field as text, as valueText(value(row, column)) gives it (empty for null). A number or
    // date is turned into its text once per different value of its column: a file of tens of
    // thousands of lines repeats the same weights and quantities.
    QString text(int row, int column) const;
    // The same text as a view, valid until the next call on this object: a writer copies each
    // field straight into its record, and a text column's value is then turned into UTF-16 in
    // one buffer kept for the purpose, without a string of its own for every field.
    QStringView textView(int row, int column) const;
    // The field as value(row, column).toLongLong() gives it; an integer column's number is read
    // from the server's text with no value made for it (a writer matches every item to its order).
    qint64 integer(int row, int column) const;

private:
    struct ClearResult {
        void operator()(PGresult* r) const { PQclear(r); }
    };
    using Result = std::unique_ptr<PGresult, ClearResult>;

    void declare(const Query& query);
    void declareReadingAll(const PgStatement& statement);
    Result run(const QByteArray& sql) const;
    Result runChecked(const QByteArray& sql, const PgStatement* statement = nullptr) const;
    void loadBatchOf(int row) const;
    void checkRow(int row) const;
    const PGresult* batchOf(int row, int column) const;
    const QString& convertedText(const PGresult* batch, int line, int column) const;
    void close();

    QSqlDatabase m_db;
    PGconn* m_conn = nullptr;
    QString m_sql;
    QByteArray m_cursor;
    bool m_heldAcrossCommit = false;
    QStringList m_fields;
    int m_rowCount = 0;
    mutable Result m_batch;
    mutable int m_batchStart = 0;
    mutable int m_cursorAt = 0;   // rows before the cursor's next row
    mutable std::optional<Query> m_whole;  // not PostgreSQL: the whole result
    mutable QVector<QHash<QByteArray, QString>> m_texts;  // per column, by the value as the server sent it
    mutable QString m_viewed;                              // what the last textView gave
    // As QString::fromUtf8: each value on its own, an initial byte-order mark dropped.
    mutable QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

}  // namespace kavro::platform
