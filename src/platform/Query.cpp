#include "platform/Query.h"

#include "platform/Errors.h"
#include "platform/KeptStatements.h"
#include "platform/Session.h"

#include <QSqlError>
#include <QSqlRecord>
#include <utility>

namespace kavro::platform {

namespace {
QString serverMessage(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.driverText().trimmed();
    if (text.isEmpty()) text = error.text().trimmed();
    return text;
}

void runControl(QSqlDatabase& db, const QString& sql) {
    QSqlQuery control(db);
    if (!control.exec(sql))
        Session::fail(db, DbError(serverMessage(control.lastError()), sql, control.lastError().nativeErrorCode()));
}

QString normalisedName(const QString& name) { return name.startsWith(':') ? name : ":" + name; }
}  // namespace

Query::Query(const QString& sql) : Query(sql, Session::dataBase()) {}

Query::Query(const QString& sql, const QSqlDatabase& db) : m_db(db), m_sql(sql), m_query(db) {}

QVariant Query::bindable(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return QVariant(QMetaType::fromType<QString>());
    return value;
}

Query& Query::bind(const QString& name, const QVariant& value) {
    m_params.insert(normalisedName(name), bindable(value));
    return *this;
}

Query& Query::bind(Params params) {
    for (const auto& [name, value] : params) bind(name, value);
    return *this;
}

void Query::exec() {
    if (Session::connectionLost(m_db)) throw ConexaoPerdida(m_sql);
    if (!m_db.isValid() || !m_db.isOpen()) throw DbError("Banco de dados não conectado (Data_Base).", m_sql);
    m_kept.reset();
    m_query = QSqlQuery(m_db);
    // Results are fetched whole: a half-read result would keep the session busy for the next
    // statement and hide its transaction state.
    m_query.setForwardOnly(false);
    if (run()) return;
    // The kept statement of the text was gone from the server: the statement runs once more, on
    // one prepared anew.
    if (!run()) fail();
}

// False when the run met a kept statement gone from the server (and left nothing done).
bool Query::run() { return Session::inTransaction(m_db) ? runUnderSavepoint() : runPlain(); }

bool Query::runPlain() {
    // Without parameters the statement runs as it is: the server cannot prepare every kind of
    // statement (definitions, DO blocks).
    if (m_params.isEmpty()) {
        if (!m_query.exec(m_sql)) fail();
        return true;
    }
    releaseVanished();
    switch (runKept()) {
    case KeptRun::Ran: return true;
    case KeptRun::Vanished: return false;
    case KeptRun::NotKept: break;
    }
    if (!m_query.prepare(m_sql)) fail();
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) m_query.bindValue(it.key(), it.value());
    if (!m_query.exec()) fail();
    return true;
}

// Runs the statement on the session's kept statement of its text (KeptStatements.h). A kept one
// gone from the server (released by a DEALLOCATE or a DISCARD, or left with the old session after
// a reconnect) or that no longer fits the tables (changed since it was prepared) is forgotten and
// reported as vanished: the caller undoes the failed run, and the next try releases it and
// prepares the text again.
Query::KeptRun Query::runKept() {
    m_kept = KeptStatements::take(m_db, m_sql, m_params.keys());
    if (!m_kept) return KeptRun::NotKept;
    QSqlQuery& query = m_kept->query;
    if (!m_kept->prepared) {
        if (!query.prepare(m_sql)) {
            KeptStatements::drop(m_db, m_sql);
            fail();
        }
        m_kept->prepared = true;
    }
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) query.bindValue(it.key(), it.value());
    if (query.exec()) return KeptRun::Ran;
    KeptStatements::drop(m_db, m_sql);
    // 26000: no such prepared statement; 0A000: its result no longer matches the tables.
    const QString code = query.lastError().nativeErrorCode();
    if (Session::connectionLost(m_db) || (code != QLatin1String("26000") && code != QLatin1String("0A000"))) fail();
    m_vanished = m_kept;
    return KeptRun::Vanished;
}

// The kept statement the first try found gone is released by the second try, inside a transaction
// under the second try's savepoint: the server refuses to release what it no longer holds, that
// refusal fails the transaction, and it is undone before the text is prepared again.
void Query::releaseVanished() {
    if (!m_vanished) return;
    m_kept.reset();
    if (KeptStatements::release(std::exchange(m_vanished, nullptr), m_db))
        runControl(m_db, "ROLLBACK TO SAVEPOINT kavro_statement");
}

// A failed statement is undone to its savepoint and the transaction goes on; so is a run that met
// a vanished kept statement, which the next try runs again under a savepoint of its own.
bool Query::runUnderSavepoint() {
    runControl(m_db, "SAVEPOINT kavro_statement");
    bool ran = false;
    try {
        ran = runPlain();
    } catch (...) {
        QSqlQuery undo(m_db);
        undo.exec("ROLLBACK TO SAVEPOINT kavro_statement");
        undo.exec("RELEASE SAVEPOINT kavro_statement");
        throw;
    }
    if (!ran) runControl(m_db, "ROLLBACK TO SAVEPOINT kavro_statement");
    runControl(m_db, "RELEASE SAVEPOINT kavro_statement");
    return ran;
}

// A statement that failed because the connection broke says so, not the client library's words.
void Query::fail() {
    QSqlError error = current().lastError();
    Session::fail(m_db, DbError(serverMessage(error), m_sql, error.nativeErrorCode()));
}

bool Query::next() { return current().next(); }

QVariant Query::value(const QString& field) const {
    int index = current().record().indexOf(field);
    if (index < 0) throw AppError(QString("Campo %1 não encontrado.").arg(field));
    return current().value(index);
}

QVariant Query::value(int column) const { return current().value(column); }
int Query::columnCount() const { return current().record().count(); }
QString Query::columnName(int column) const { return current().record().fieldName(column); }
int Query::numRowsAffected() const { return current().numRowsAffected(); }
int Query::size() const { return current().size(); }
int Query::at() const { return current().at(); }
bool Query::seek(int row) { return current().seek(row); }

QVariant Query::scalar(const QString& sql, Params params) { return scalar(Session::dataBase(), sql, params); }

QVariant Query::scalar(const QSqlDatabase& db, const QString& sql, Params params) {
    Query q(sql, db);
    q.bind(params);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

int Query::execute(const QString& sql, Params params) { return execute(Session::dataBase(), sql, params); }

int Query::execute(const QSqlDatabase& db, const QString& sql, Params params) {
    Query q(sql, db);
    q.bind(params);
    q.exec();
    return q.numRowsAffected();
}

}  // namespace kavro::platform
