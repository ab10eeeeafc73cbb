/*
 * Gives the test program a private PostgreSQL database and the sessions to reach it. The first use
 * of the shared instance reads the environment, builds a name and clones the template through an
 * administrative session, which stays registered for the drop at the end. Sessions are Qt
 * connections found by name, so asking for the same name again returns the existing one. Clean-up
 * closes and unregisters every Qt connection of the program, so no session may be used after it.
 */
#include "support/TestDatabase.h"

#include "platform/PgConnection.h"
#include "support/TestProgram.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <stdexcept>
#include <unistd.h>

namespace kavro::test {

namespace {
QString required(const char* name) {
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the tests through scripts/test, which starts the private cluster");
    return value;
}

QSqlDatabase openAs(const ClusterEnv& env, const QString& db, const QString& user, bool withPassfile,
                    const QString& connectionName) {
    QSqlDatabase conn = QSqlDatabase::addDatabase("QPSQL", connectionName);
    conn.setHostName(env.host);
    conn.setPort(env.port.toInt());
    conn.setDatabaseName(db);
    conn.setUserName(user);
    // Only the login role is given the pass file; owner sessions connect without one.
    if (withPassfile) conn.setConnectOptions("passfile=" + env.passfile);
    if (!conn.open())
        throw std::runtime_error("cannot connect to " + db.toStdString() + ": " + conn.lastError().text().toStdString());
    return conn;
}
}  // namespace

ClusterEnv ClusterEnv::fromEnvironment() {
    return ClusterEnv{required("KAVRO_PGHOST"), required("KAVRO_PGPORT"), required("KAVRO_PGOWNER"),
                      required("KAVRO_PGUSER"), required("KAVRO_PGPASSFILE")};
}

void execOrThrow(QSqlDatabase db, const QString& sql) {
    // Qt's driver reads only the first result of a text of several statements and drops the
    // rest unread, so a later statement's failure would pass unseen (and the server would undo
    // the whole text). libpq's plain execution stops at the first failure and returns it.
    if (PGconn* conn = platform::pgConnection(db)) {
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        // The message belongs to the result, so it is copied before PQclear frees it.
        const std::string error = PQresultErrorMessage(result);
        PQclear(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return;
        // The result's message is empty when libpq could not even make a result; the connection
        // then holds the reason. At most 200 characters of the SQL are quoted.
        throw std::runtime_error(sql.left(200).toStdString() + ": " + (error.empty() ? PQerrorMessage(conn) : error));
    }
    // Reached only when the session yields no libpq handle.
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(sql.left(200).toStdString() + ": " + q.lastError().text().toStdString());
}

namespace {
// A plain pointer rather than a static object, so cleanUp decides when the database is dropped.
TestDatabase* g_instance = nullptr;
}

TestDatabase& TestDatabase::instance() {
    // If the constructor throws, the pointer stays null and the next call tries again.
    if (!g_instance) g_instance = new TestDatabase;
    return *g_instance;
}

void TestDatabase::cleanUp() {
    delete g_instance;
    g_instance = nullptr;
}

TestDatabase::TestDatabase() : m_env(ClusterEnv::fromEnvironment()) {
    // Lower case and underscores keep the name valid as an unquoted identifier.
    // "tests_routing-ExportacaoGenerica_test" in process 4242 becomes
    // "t_tests_routing_exportacaogenerica_test_4242". Keeping the last 40 characters favours the
    // file's part and stays within PostgreSQL's 63-byte limit; the process id separates runs going
    // on together.
    QString run = testRunLabel().toLower();
    run.replace(QRegularExpression("[^a-z0-9_]"), "_");
    m_name = QString("t_%1_%2").arg(run.right(40)).arg(getpid());
    create();
}

TestDatabase::~TestDatabase() {
    // An exception must not leave a destructor.
    try { drop(); } catch (...) {}
}

void TestDatabase::create() {
    // Connects to "postgres" because a session cannot drop the database it is connected to.
    QSqlDatabase admin = openAs(m_env, "postgres", m_env.owner, false, "kavro_test_admin");
    execOrThrow(admin, QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    execOrThrow(admin, QString("CREATE DATABASE %1 TEMPLATE kavro_template").arg(m_name));
}

void TestDatabase::drop() {
    for (const QString& c : QSqlDatabase::connectionNames()) {
        if (c == "kavro_test_admin") continue;
        // `false` fetches the connection without reopening it if it is already closed.
        QSqlDatabase::database(c, false).close();
    }
    {
        // This block ends the lives of `admin` and the query before removeDatabase, which needs
        // connections no longer in use.
        QSqlDatabase admin = QSqlDatabase::database("kavro_test_admin", true);
        QSqlQuery dropQuery(admin);
        if (!dropQuery.exec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)))
            qWarning("could not drop the test database %s: %s", qPrintable(m_name),
                     qPrintable(dropQuery.lastError().text()));
        admin.close();
    }
    for (const QString& c : QSqlDatabase::connectionNames()) QSqlDatabase::removeDatabase(c);
}

QSqlDatabase TestDatabase::openSession(const QString& connectionName) {
    if (QSqlDatabase::contains(connectionName)) return QSqlDatabase::database(connectionName);
    return openAs(m_env, m_name, m_env.user, true, connectionName);
}

QSqlDatabase TestDatabase::openOwnerSession(const QString& connectionName) {
    if (QSqlDatabase::contains(connectionName)) return QSqlDatabase::database(connectionName);
    return openAs(m_env, m_name, m_env.owner, false, connectionName);
}

QSqlDatabase openSessionOn(const QString& database, const QString& connectionName) {
    const ClusterEnv env = ClusterEnv::fromEnvironment();
    // Does not look for an existing connection: reusing a name replaces the one registered under
    // it.
    return openAs(env, database, env.user, true, connectionName);
}

QSqlDatabase TestDatabase::hostSession() { return openSession("kavro_test_host"); }

void TestDatabase::ownerExec(const QString& sql) { execOrThrow(openOwnerSession("kavro_test_owner"), sql); }

QString TestDatabase::connectionString() const {
    // All five values go into one arg call, so a "%1" inside a value is not substituted again.
    return QString("host=%1 port=%2 dbname=%3 user=%4 passfile=%5")
        .arg(m_env.host, m_env.port, m_name, m_env.user, m_env.passfile);
}

}  // namespace kavro::test
