/*
 * Cuts database access for tests in two ways: one ends a chosen session's backend, the other
 * blocks new connections to the test database while an object lives. Administrative statements run
 * on separate owner sessions, so the session under test takes no part in its own ending.
 */
#include "support/ConnectionLoss.h"

#include "platform/PgConnection.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QThread>
#include <stdexcept>

namespace kavro::test {

namespace {
QSqlDatabase owner() { return TestDatabase::instance().openOwnerSession("kavro_test_connection_loss"); }

// A database's own sessions cannot close it to new ones: the owner does it from another.
QSqlDatabase ownerOutside() {
    const QString name = "kavro_test_connection_loss_outside";
    // Later calls reuse the open connection, because addDatabase with a name already in use would
    // replace it.
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    const ClusterEnv& env = TestDatabase::instance().env();
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
    db.setHostName(env.host);
    db.setPort(env.port.toInt());
    db.setDatabaseName("postgres");
    db.setUserName(env.owner);
    if (!db.open()) throw std::runtime_error("cannot connect to the postgres database as the owner");
    return db;
}

void allowSessions(bool allow) {
    // ALTER DATABASE takes no bound parameters, so the name and the flag go in as text.
    execOrThrow(ownerOutside(), QString("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS %2")
                                    .arg(TestDatabase::instance().name(), allow ? "true" : "false"));
}

bool sessionAlive(int pid) {
    QSqlQuery q(owner());
    q.prepare("SELECT count(*) FROM pg_stat_activity WHERE pid = ?");
    q.addBindValue(pid);
    if (!q.exec() || !q.next()) throw std::runtime_error("cannot read pg_stat_activity");
    return q.value(0).toInt() > 0;
}
}  // namespace

void endServerSession(const QSqlDatabase& db) {
    PGconn* conn = platform::pgConnection(db);
    if (!conn) throw std::runtime_error("not a PostgreSQL session");
    const int pid = PQbackendPID(conn);
    execOrThrow(owner(), QString("SELECT pg_terminate_backend(%1)").arg(pid));
    // pg_terminate_backend only signals the backend, so this polls until its row is gone: 500
    // waits of 10 ms, about 5 seconds plus query time. The check after the loop tells a timeout
    // from success.
    for (int i = 0; i < 500 && sessionAlive(pid); ++i) QThread::msleep(10);
    if (sessionAlive(pid)) throw std::runtime_error("the server did not end the session");
}

ServerAway::ServerAway() { allowSessions(false); }

ServerAway::~ServerAway() {
    // An exception leaving a destructor would terminate the whole test program.
    try {
        allowSessions(true);
    } catch (...) {
    }
}

}  // namespace kavro::test
