#pragma once
#include <QSqlDatabase>
#include <QString>

namespace kavro::test {

// The private cluster started by scripts/db, as described by the KAVRO_PG* environment.
struct ClusterEnv {
    QString host;      // socket folder
    QString port;
    QString owner;     // superuser, no password
    QString user;      // login role of the host and the tests, password in the pass file
    QString passfile;
    static ClusterEnv fromEnvironment();
};

// A database of this test program's own, cloned from the template when first used and
// dropped when the program ends, so every program starts from the bare schema.
class TestDatabase {
public:
    static TestDatabase& instance();

    QString name() const { return m_name; }
    const ClusterEnv& env() const { return m_env; }

    // A new session as the application's login role (password checked by the server).
    QSqlDatabase openSession(const QString& connectionName);
    // A new session as the cluster's owner, for fixtures that need rights the application lacks.
    QSqlDatabase openOwnerSession(const QString& connectionName);
    // The one session that stands for the host's connection in library tests.
    QSqlDatabase hostSession();
    // Runs one statement on the owner's session; fails the test with the server's message.
    void ownerExec(const QString& sql);
    // A libpq connection string for this database, as the host takes it.
    QString connectionString() const;

    ~TestDatabase();
    // Drops this program's database if one was made; run by the test main before Qt goes away.
    static void cleanUp();

private:
    TestDatabase();
    void create();
    void drop();
    ClusterEnv m_env;
    QString m_name;
};

// A new session as the application's login role on a database of the cluster named by its
// caller (a child process joining its parent's database); throws when it cannot connect.
QSqlDatabase openSessionOn(const QString& database, const QString& connectionName);

// Runs SQL on a session and throws std::runtime_error with the server's message on failure.
void execOrThrow(QSqlDatabase db, const QString& sql);

// Fixture SQL run as the cluster's owner on the run's database.
inline void owner(const QString& sql) { TestDatabase::instance().ownerExec(sql); }

}  // namespace kavro::test
