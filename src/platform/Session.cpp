#include "platform/Session.h"

#include "platform/Errors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <libpq-fe.h>

namespace kavro::platform {

namespace {
QSqlDatabase& shared() {
    static QSqlDatabase db;
    return db;
}

PGconn* pgConnection(const QSqlDatabase& db) {
    if (!db.isValid() || !db.driver()) return nullptr;
    QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)) return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

void requireOpen(const QSqlDatabase& db) {
    if (!db.isValid() || !db.isOpen())
        throw DbError("Banco de dados não conectado (Data_Base).", QString());
}
}  // namespace

QSqlDatabase& Session::dataBase() { return shared(); }

void Session::attach(const QSqlDatabase& hostDatabase) {
    if (!hostDatabase.isValid() || !hostDatabase.isOpen())
        throw DbError("A conexão recebida do aplicativo não está aberta.", QString());
    shared() = hostDatabase;
}

void Session::detach() { shared() = QSqlDatabase(); }

bool Session::isAttached() { return shared().isValid() && shared().isOpen(); }

bool Session::inTransaction(const QSqlDatabase& db) {
    PGconn* conn = pgConnection(db);
    if (!conn) return false;
    PGTransactionStatusType status = PQtransactionStatus(conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void Session::begin(QSqlDatabase db) {
    requireOpen(db);
    if (!db.transaction()) throw DbError(db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText(), "BEGIN");
}

void Session::commit(QSqlDatabase db) {
    requireOpen(db);
    if (!db.commit()) throw DbError(db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText(), "COMMIT");
}

void Session::rollback(QSqlDatabase db) {
    requireOpen(db);
    if (!db.rollback()) throw DbError(db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText(), "ROLLBACK");
}

}  // namespace kavro::platform
