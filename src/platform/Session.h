#pragma once
#include "platform/Errors.h"

#include <QSqlDatabase>
#include <functional>

namespace kavro::platform {

// What the user reads when the database connection is gone: what happened and what to do.
inline constexpr const char* kMensagemConexaoPerdida =
    "A conexão com o banco de dados foi perdida. Verifique a rede e o servidor e tente novamente.";

// The shared connection was open and broke (server stopped, network down, session ended by the
// server). The next user action reconnects when the server is back.
class ConexaoPerdida : public DbError {
public:
    explicit ConexaoPerdida(const QString& statement = QString()) : DbError(kMensagemConexaoPerdida, statement) {}
};

// The library's shared database `Data_Base`: a copy of the host's open QSqlDatabase. A copy
// shares the host's session (same transactions, same session-private rows); a clone would not.
class Session {
public:
    static QSqlDatabase& dataBase();
    static void attach(const QSqlDatabase& hostDatabase);
    static void detach();
    static bool isAttached();

    // True while the session has an open transaction block (asked of libpq, so transactions
    // started by the host or by plain SQL count too).
    static bool inTransaction(const QSqlDatabase& db = dataBase());
    // True while that transaction has failed: the server runs nothing in it until it is rolled
    // back (whole, or to a savepoint).
    static bool transactionFailed(const QSqlDatabase& db = dataBase());
    static void begin(QSqlDatabase db = dataBase());
    static void commit(QSqlDatabase db = dataBase());
    static void rollback(QSqlDatabase db = dataBase());

    // True when the connection had been opened and is now broken.
    static bool connectionLost(const QSqlDatabase& db = dataBase());
    // Throws ConexaoPerdida when the connection is broken, else the given database error.
    [[noreturn]] static void fail(const QSqlDatabase& db, const DbError& error);

    // Reopens the shared connection when it was lost: the same connection object (so the
    // host's handle works again too), the same connection parameters, the session settings it
    // had when it was attached, then the set-up installed below. Throws ConexaoPerdida while
    // the server cannot be reached. Never called in the middle of a user action: whatever a
    // transaction had done is gone with the old session, and going on in a new one would
    // half-write it.
    static void reconnectIfLost();

    // The session state the library relies on and a new session lacks (the current company,
    // an enabled role), run on the reopened connection.
    using Setup = std::function<void(QSqlDatabase&)>;
    static void setReconnectSetup(Setup setup);
};

// The name every query of the library runs on.
inline QSqlDatabase& Data_Base() { return Session::dataBase(); }

}  // namespace kavro::platform
