// Reopening the shared connection after it was lost.
#include "platform/PgConnection.h"
#include "platform/Query.h"
#include "platform/Session.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <chrono>
#include <poll.h>

namespace kavro::platform {

namespace {
using Settings = QList<QPair<QString, QString>>;

// The settings the session had when the library adopted it: those made by a SET of the
// driver (client encoding, date style, time zone, binary output) or of the host. A new
// session starts from the server's defaults.
Settings& sessionSettings() {
    static Settings settings;
    return settings;
}

Session::Setup& reconnectSetup() {
    static Session::Setup setup;
    return setup;
}

// Set while a reopened session still lacks its settings or set-up: it is not the session the
// library's statements expect yet.
bool& setupPending() {
    static bool pending = false;
    return pending;
}

bool isShared(const QSqlDatabase& db) {
    PGconn* conn = pgConnection(db);
    return conn && conn == pgConnection(Session::dataBase());
}

// A server that cannot be reached (a network that drops everything) must not hold the user's
// action for minutes: the attempt gives up after this long and the next action tries again.
constexpr std::chrono::seconds kTempoReconexao{10};

// libpq reconnects the same connection object with the parameters it was opened with, however
// the host built them; polled here so the wait has a limit.
bool resetWithin(PGconn* conn, std::chrono::seconds limite) {
    if (!PQresetStart(conn)) return false;
    const auto fim = std::chrono::steady_clock::now() + limite;
    PostgresPollingStatusType estado = PGRES_POLLING_WRITING;
    while (estado != PGRES_POLLING_OK) {
        if (estado == PGRES_POLLING_FAILED) return false;
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
        pollfd espera{PQsocket(conn), short(estado == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (resta.count() <= 0 || ::poll(&espera, 1, int(resta.count())) <= 0) return false;
        estado = PQresetPoll(conn);
    }
    return PQstatus(conn) == CONNECTION_OK;
}

void restoreSession(QSqlDatabase& db) {
    for (const auto& [name, value] : sessionSettings())
        Query::execute(db, "SELECT set_config(:name, :value, false)", {{"name", name}, {"value", value}});
    if (reconnectSetup()) reconnectSetup()(db);
}
}  // namespace

void snapshotSessionSettings(const QSqlDatabase& db) {
    sessionSettings().clear();
    setupPending() = false;
    // A failed transaction of the host answers nothing; reading would not change that.
    if (!pgConnection(db) || Session::transactionFailed(db)) return;
    QSqlQuery q(db);
    // The role is the set-up's business: enabling it takes its password.
    if (!q.exec("SELECT name, setting FROM pg_settings WHERE source = 'session' "
                "AND name NOT IN ('role', 'session_authorization')"))
        return;
    while (q.next()) sessionSettings().append({q.value(0).toString(), q.value(1).toString()});
}

bool reconnectPending(const QSqlDatabase& db) { return setupPending() && isShared(db); }

void Session::setReconnectSetup(Setup setup) { reconnectSetup() = std::move(setup); }

void Session::reconnectIfLost() {
    QSqlDatabase& db = dataBase();
    PGconn* conn = pgConnection(db);
    if (!conn) return;
    if (PQstatus(conn) != CONNECTION_OK) {
        if (!resetWithin(conn, kTempoReconexao)) throw ConexaoPerdida();
        setupPending() = true;
    }
    if (!setupPending()) return;
    // The set-up's own statements run on the reopened session; should one fail, the next
    // action tries again.
    setupPending() = false;
    try {
        restoreSession(db);
    } catch (...) {
        setupPending() = true;
        throw;
    }
}

}  // namespace kavro::platform
