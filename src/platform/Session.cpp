/*
 * Keeps one process-wide database handle, which attach fills and detach empties, and runs
 * transaction control on the handle it is given. Questions about the session's state go to libpq
 * rather than to flags kept here. begin, commit and rollback first check the handle, then hand a
 * driver failure to fail, which picks the exception to raise.
 */
#include "platform/Session.h"

#include "platform/PgConnection.h"

#include <QSqlError>

namespace kavro::platform {

namespace {
QSqlDatabase& shared() {
    static QSqlDatabase db;
    return db;
}

void requireOpen(const QSqlDatabase& db) {
    // Asked first, so a broken connection is reported as lost and not as never connected.
    if (Session::connectionLost(db)) throw ConexaoPerdida();
    if (!db.isValid() || !db.isOpen())
        throw DbError("Banco de dados não conectado (Data_Base).", QString());
}

QString errorText(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}
}  // namespace

// SessionReconnect.cpp
void snapshotSessionSettings(const QSqlDatabase& db);
bool reconnectPending(const QSqlDatabase& db);

QSqlDatabase& Session::dataBase() { return shared(); }

void Session::attach(const QSqlDatabase& hostDatabase) {
    if (!hostDatabase.isValid() || !hostDatabase.isOpen())
        throw DbError("A conexão recebida do aplicativo não está aberta.", QString());
    shared() = hostDatabase;
    // Read while the session is alive: reconnectIfLost puts these settings back on the new one.
    snapshotSessionSettings(hostDatabase);
}

void Session::detach() { shared() = QSqlDatabase(); }

bool Session::isAttached() { return shared().isValid() && shared().isOpen(); }

bool Session::inTransaction(const QSqlDatabase& db) {
    PGconn* conn = pgConnection(db);
    if (!conn) return false;
    PGTransactionStatusType status = PQtransactionStatus(conn);
    // A failed block stays open until it is rolled back, so it counts too.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

bool Session::transactionFailed(const QSqlDatabase& db) {
    PGconn* conn = pgConnection(db);
    return conn && PQtransactionStatus(conn) == PQTRANS_INERROR;
}

// The driver keeps its libpq connection after a failure; libpq marks it bad once it has found
// the server gone. A reopened shared session whose set-up has not run yet counts as lost too.
bool Session::connectionLost(const QSqlDatabase& db) {
    PGconn* conn = pgConnection(db);
    return conn && (PQstatus(conn) != CONNECTION_OK || reconnectPending(db));
}

void Session::fail(const QSqlDatabase& db, const DbError& error) {
    // Asked after the failure, since running the statement may be what shows libpq that the server
    // is gone.
    if (connectionLost(db)) throw ConexaoPerdida(error.statement());
    throw error;
}

void Session::begin(QSqlDatabase db) {
    requireOpen(db);
    if (!db.transaction()) fail(db, DbError(errorText(db.lastError()), "BEGIN"));
}

void Session::commit(QSqlDatabase db) {
    requireOpen(db);
    if (!db.commit()) fail(db, DbError(errorText(db.lastError()), "COMMIT"));
}

void Session::rollback(QSqlDatabase db) {
    requireOpen(db);
    if (!db.rollback()) fail(db, DbError(errorText(db.lastError()), "ROLLBACK"));
}

}  // namespace kavro::platform
