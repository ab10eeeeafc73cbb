/*
 * Reads a select through a server cursor, or through a fully held Query when the session gives no
 * PGconn or is not open. The constructor declares the cursor, moves to its end to count the rows,
 * then loads the first batch, which also supplies the field names. A later cursor read checks row
 * and column, lets loadBatchOf bring in the batch around the row, and converts the cell from
 * libpq's text. The const readers share mutable state (batch, cursor position, text buffers), so
 * one object must not be read from two threads at once.
 */
#include "platform/QueryRows.h"

#include "platform/Errors.h"
#include "platform/PgConnection.h"
#include "platform/PgText.h"
#include "platform/Session.h"
#include "platform/ValueText.h"

#include <atomic>
#include <charconv>

namespace kavro::platform {

namespace {
// The counter is shared by the whole process, so two readers open on one session never declare the
// same name; the first is kavro_rows_1.
QByteArray newCursorName() {
    static std::atomic<int> count{0};
    return "kavro_rows_" + QByteArray::number(++count);
}

// A null result, which libpq gives when it could not build one, has the status of a fatal error
// and so counts as failed.
bool succeeded(const PGresult* r) {
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// A null result or one without a primary message yields empty text here, and the connection's last
// message is used instead.
QString serverMessageQueryRows(PGconn* conn, const PGresult* r) {
    QString text = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
    if (text.isEmpty()) text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return text;
}

bool inTransaction(PGconn* conn) { return PQtransactionStatus(conn) == PQTRANS_INTRANS; }
}  // namespace

QueryRows::QueryRows(Query query) : m_db(query.database()), m_sql(query.sql()) {
    m_conn = pgConnection(m_db);
    if (!m_conn || !m_db.isOpen()) {
        m_whole.emplace(std::move(query));
        m_whole->exec();
        for (int c = 0; c < m_whole->columnCount(); ++c) m_fields << m_whole->columnName(c).toUpper();
        // size() is -1 for a statement that returns no rows, which becomes a count of 0.
        m_rowCount = qMax(0, m_whole->size());
        return;
    }
    // The destructor does not run when a constructor throws, so a cursor already declared has to
    // be closed here.
    try {
        declare(query);
    } catch (...) {
        close();
        throw;
    }
}

QueryRows::~QueryRows() { close(); }

// The cursor outlives the statement's own transaction when there is no open one (the server
// keeps its rows until it is closed); inside a transaction it lives as long as the transaction.
void QueryRows::declare(const Query& query) {
    // Must be read before the first statement below. Outside a transaction, DECLARE without WITH
    // HOLD is refused by the server.
    m_heldAcrossCommit = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
    PgStatement statement = query.params().isEmpty() ? PgStatement{query.sql().toUtf8(), {}, {}}
                                                     : pgStatement(query.sql(), query.params());
    const QByteArray cursor = newCursorName();
    // SCROLL is needed because the count below runs to the end and the first batch then goes back
    // to row 0.
    statement.text = "DECLARE " + cursor + " SCROLL CURSOR " + (m_heldAcrossCommit ? "WITH HOLD " : "") + "FOR " +
                     statement.text;
    declareReadingAll(statement);
    // Set only once the DECLARE has succeeded, so close() never tries to close a cursor that was
    // not created.
    m_cursor = cursor;
    const Result moved = runChecked("MOVE FORWARD ALL IN " + m_cursor);
    m_rowCount = QByteArray(PQcmdTuples(moved.get())).toInt();
    m_cursorAt = m_rowCount;
    // Done even for an empty result: the fetch then returns no rows but still carries the column
    // names.
    loadBatchOf(0);
    for (int c = 0; c < PQnfields(m_batch.get()); ++c) m_fields << QString::fromUtf8(PQfname(m_batch.get(), c)).toUpper();
}

// Every row is read, so the cursor is planned for the whole result, as a plain select is: planned
// for its first rows (the server's default for a cursor) a join over many rows can take minutes.
// The session's setting is given back once the cursor is planned.
void QueryRows::declareReadingAll(const PgStatement& statement) {
    // The old value is selected ahead of the change, so one round trip both saves and sets it. The
    // last argument, false, makes the setting last for the session rather than for this
    // transaction.
    const Result previous =
        runChecked("SELECT current_setting('cursor_tuple_fraction'), set_config('cursor_tuple_fraction', '1', false)");
    const QByteArray restore = "SELECT set_config('cursor_tuple_fraction', '" +
                               QByteArray(PQgetvalue(previous.get(), 0, 0)) + "', false)";
    try {
        runChecked(statement.text, &statement);
    } catch (...) {
        // Unchecked on purpose: a failure here must not replace the error being rethrown.
        run(restore);
        throw;
    }
    runChecked(restore);
}

QueryRows::Result QueryRows::run(const QByteArray& sql) const { return Result(PQexec(m_conn, sql.constData())); }

// Inside a transaction the statement gets its own savepoint, undone on failure and released on
// success; a cursor declared under it survives the release. With `statement`, its values are sent
// as text parameters whose types the server infers. A failure leaves through Session::fail, so
// callers always receive a successful result.
QueryRows::Result QueryRows::runChecked(const QByteArray& sql, const PgStatement* statement) const {
    const bool underSavepoint = inTransaction(m_conn);
    if (underSavepoint) {
        const Result mark = run("SAVEPOINT kavro_rows");
        if (!succeeded(mark.get())) Session::fail(m_db, DbError(serverMessageQueryRows(m_conn, mark.get()), m_sql));
    }
    Result result;
    if (statement) {
        QVector<const char*> values;
        // These pointers refer to the bytes held by `statement`, which must outlive the call; a
        // null pointer sends NULL.
        for (int i = 0; i < statement->values.size(); ++i)
            values << (statement->nulls[i] ? nullptr : statement->values[i].constData());
        result.reset(PQexecParams(m_conn, sql.constData(), int(values.size()), nullptr, values.constData(), nullptr,
                                  nullptr, 0));
    } else {
        result = run(sql);
    }
    if (!succeeded(result.get())) {
        // Built before the rollback, since running another statement overwrites the connection's
        // error message.
        const DbError error(serverMessageQueryRows(m_conn, result.get()), m_sql,
                            QString::fromLatin1(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE)));
        if (underSavepoint) {
            run("ROLLBACK TO SAVEPOINT kavro_rows");
            run("RELEASE SAVEPOINT kavro_rows");
        }
        Session::fail(m_db, error);
    }
    if (underSavepoint) run("RELEASE SAVEPOINT kavro_rows");
    return result;
}

// The batch is dropped before the next one is fetched, so no more than one is ever held.
void QueryRows::loadBatchOf(int row) const {
    // Row 2345 gives start 2000. MOVE ABSOLUTE 2000 stops on the 2000th row, so the fetch begins
    // at zero-based row 2000. Read in order, the cursor already stands there after the previous
    // batch and no MOVE is sent.
    const int start = row - row % kRowsPerBatch;
    if (m_batch && start == m_batchStart) return;
    m_batch.reset();
    if (m_cursorAt != start) runChecked("MOVE ABSOLUTE " + QByteArray::number(start) + " IN " + m_cursor);
    m_cursorAt = start;
    m_batch = runChecked("FETCH FORWARD " + QByteArray::number(kRowsPerBatch) + " IN " + m_cursor);
    m_batchStart = start;
    m_cursorAt = start + PQntuples(m_batch.get());
}

// Closing never throws: a cursor whose transaction has ended is gone already, and a session
// that was reconnected or broke has none.
void QueryRows::close() {
    m_batch.reset();
    // The connection is compared with the session's present one before its status is read, because
    // after a reconnect the old pointer may no longer be valid.
    if (m_cursor.isEmpty() || !m_conn || pgConnection(m_db) != m_conn || PQstatus(m_conn) != CONNECTION_OK) return;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    if (status == PQTRANS_IDLE && m_heldAcrossCommit) {
        run("CLOSE " + m_cursor);
    } else if (status == PQTRANS_INTRANS) {
        // A failed CLOSE would otherwise abort the caller's transaction.
        run("SAVEPOINT kavro_rows");
        if (!succeeded(run("CLOSE " + m_cursor).get())) run("ROLLBACK TO SAVEPOINT kavro_rows");
        run("RELEASE SAVEPOINT kavro_rows");
    }
    m_cursor.clear();
}

// When the select repeats a name, the first such column is found.
int QueryRows::fieldIndex(const QString& name) const { return int(m_fields.indexOf(name.toUpper())); }

void QueryRows::checkRow(int row) const {
    if (row < 0 || row >= m_rowCount) throw AppError("Nenhum registro selecionado.");
}

QVariant QueryRows::value(int row, int column) const {
    if (column < 0 || column >= m_fields.size()) throw AppError(QString("Campo %1 não encontrado.").arg(column));
    checkRow(row);
    if (m_whole) {
        // Seeking is skipped when the row is already current, as when several fields of one row
        // are read.
        if (m_whole->at() != row && !m_whole->seek(row)) throw AppError("Nenhum registro selecionado.");
        return m_whole->value(column);
    }
    loadBatchOf(row);
    return pgValue(m_batch.get(), row - m_batchStart, column);
}

QVariant QueryRows::value(int row, const QString& field) const {
    const int column = fieldIndex(field);
    if (column < 0) throw AppError(QString("Campo %1 não encontrado.").arg(field));
    return value(row, column);
}

namespace {
// Types whose text is not the value's: read as a number, a date or a flag first.
bool convertido(Oid type) {
    enum : Oid { kText = 25, kVarchar = 1043, kBpchar = 1042, kName = 19, kUnknown = 705 };
    return type != kText && type != kVarchar && type != kBpchar && type != kName && type != kUnknown;
}
// Past this many different values a column's texts are made each time.
constexpr qsizetype kMaximoTextosLembrados = 4096;
}  // namespace

// The batch holding `row`, the row and column checked.
const PGresult* QueryRows::batchOf(int row, int column) const {
    if (column < 0 || column >= m_fields.size()) throw AppError(QString("Campo %1 não encontrado.").arg(column));
    checkRow(row);
    loadBatchOf(row);
    return m_batch.get();
}

// The text of a number, date or flag, made once per different value of its column.
const QString& QueryRows::convertedText(const PGresult* batch, int line, int column) const {
    const char* bruto = PQgetvalue(batch, line, column);
    if (m_texts.size() != m_fields.size()) m_texts.resize(m_fields.size());
    QHash<QByteArray, QString>& feitos = m_texts[column];
    // The lookup key borrows the batch's bytes without copying; the key inserted below is a copy,
    // because the batch is freed when another is loaded.
    const auto achado = feitos.constFind(QByteArray::fromRawData(bruto, PQgetlength(batch, line, column)));
    if (achado != feitos.cend()) return *achado;
    m_viewed = valueText(pgValue(batch, line, column));
    if (feitos.size() < kMaximoTextosLembrados) return *feitos.insert(QByteArray(bruto), m_viewed);
    return m_viewed;
}

QString QueryRows::text(int row, int column) const {
    if (m_whole) {
        const QVariant v = value(row, column);
        return v.isNull() ? QString() : valueText(v);
    }
    const PGresult* batch = batchOf(row, column);
    const int linha = row - m_batchStart;
    if (PQgetisnull(batch, linha, column)) return QString();
    if (!convertido(PQftype(batch, column))) return QString::fromUtf8(PQgetvalue(batch, linha, column));
    return convertedText(batch, linha, column);
}

qint64 QueryRows::integer(int row, int column) const {
    if (m_whole) return value(row, column).toLongLong();
    const PGresult* batch = batchOf(row, column);
    const int linha = row - m_batchStart;
    enum : Oid { kInt8 = 20, kInt2 = 21, kInt4 = 23 };
    const Oid tipo = PQftype(batch, column);
    // Nulls and other column types, such as a numeric, take the general route through QVariant.
    if (PQgetisnull(batch, linha, column) || (tipo != kInt8 && tipo != kInt2 && tipo != kInt4))
        return value(row, column).toLongLong();
    const char* bruto = PQgetvalue(batch, linha, column);
    const char* fim = bruto + PQgetlength(batch, linha, column);
    qint64 numero = 0;
    const std::from_chars_result lido = std::from_chars(bruto, fim, numero);
    // The whole text must be consumed; a partial or out-of-range parse falls back to the general
    // conversion.
    if (lido.ec != std::errc() || lido.ptr != fim) return value(row, column).toLongLong();
    return numero;
}

QStringView QueryRows::textView(int row, int column) const {
    if (m_whole) {
        // The text is kept in the member because a view of the temporary would dangle on return.
        m_viewed = text(row, column);
        return m_viewed;
    }
    const PGresult* batch = batchOf(row, column);
    const int linha = row - m_batchStart;
    if (PQgetisnull(batch, linha, column)) return {};
    if (convertido(PQftype(batch, column))) return convertedText(batch, linha, column);
    const QByteArrayView bruto(PQgetvalue(batch, linha, column), PQgetlength(batch, linha, column));
    // The buffer is sized for the worst case, then cut to what was decoded: "São" is 4 bytes but 3
    // UTF-16 units.
    m_viewed.resize(m_utf8.requiredSpace(bruto.size()));
    const QChar* fim = m_utf8.appendToBuffer(m_viewed.data(), bruto);
    m_viewed.truncate(fim - m_viewed.constData());
    return m_viewed;
}

}  // namespace kavro::platform
