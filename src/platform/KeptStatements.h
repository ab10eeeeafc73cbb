#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>

namespace kavro::platform {

// While one of these lives on a session, a statement with parameters that `Query` runs there is
// prepared on the server once per text and then only run again with its new values: one round
// trip a statement instead of three (prepare, run, release). An action that repeats the same
// few statements for every request it sends holds one for its run; when the last one ends, the
// statements are released. Only the round trips change: the same statements run with the same
// values, in the same order, under the same per-statement savepoint inside a transaction. A kept
// statement the server no longer holds (released by a DEALLOCATE or a DISCARD, or left with the old
// session after a reconnect) is prepared again where it is next run, and a transaction goes on.
class KeptStatements {
public:
    explicit KeptStatements(const QSqlDatabase& db = QSqlDatabase());
    ~KeptStatements();
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

    // One prepared statement of a session and the parameter names it was first run with.
    struct Statement {
        QSqlQuery query;
        QStringList names;
        bool prepared = false;  // the caller prepares a new one (and drops it when that fails)
    };

    // The statement kept for `sql` on `db` (a new, unprepared one the first time): null when no
    // scope is open on the session, when the statement of that text is still being read by
    // another query, or when the names differ from those it was first run with.
    static std::shared_ptr<Statement> take(const QSqlDatabase& db, const QString& sql, const QStringList& names);
    // Forgets the statement of `sql` (after a failure: the next run prepares it again).
    static void drop(const QSqlDatabase& db, const QString& sql);
    // Releases `statement` on the server (when nothing else holds it). True when the release
    // failed the session's transaction: the server refuses to release a statement it no longer
    // holds (one released by a DEALLOCATE or a DISCARD, or left with the old session after a
    // reconnect), and inside a transaction that refusal fails the transaction. The caller, which
    // released it under a savepoint of its own, then rolls back to that savepoint.
    static bool release(std::shared_ptr<Statement> statement, const QSqlDatabase& db);
    // How many statements are kept on the session now (for tests).
    static int count(const QSqlDatabase& db);

private:
    QString m_connection;
};

}  // namespace kavro::platform
