#pragma once
#include "platform/KeptStatements.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <utility>

namespace kavro::platform {

using Params = std::initializer_list<std::pair<QString, QVariant>>;

// One SQL statement with `:name` parameters on a session (Data_Base by default).
// - Values are always bound, never pasted into the text.
// - An empty text binds as NULL, as the suite's database treats it.
// - Inside a transaction the statement runs under a savepoint, so a failed statement leaves
//   the transaction usable (the other database rolls back only the failed statement).
// - A failure throws DbError with the server's message.
class Query {
public:
    explicit Query(const QString& sql = QString());
    Query(const QString& sql, const QSqlDatabase& db);

    void setSql(const QString& sql) { m_sql = sql; }
    const QString& sql() const { return m_sql; }
    const QVariantMap& params() const { return m_params; }  // by ":name", as bound
    const QSqlDatabase& database() const { return m_db; }
    Query& bind(const QString& name, const QVariant& value);
    Query& bind(Params params);

    void exec();   // run the statement (select or not)
    bool next();   // moves to the next row of a select
    QVariant value(const QString& field) const;
    QVariant value(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    int numRowsAffected() const;
    // The rows of the select just run (its whole result is held), and moving to one of them:
    // -1 for a statement that returns none; at() is negative before the first row or after the last.
    int size() const;
    int at() const;
    bool seek(int row);
    QSqlQuery& raw() { return current(); }

    // One-shot helpers: the first column of the first row (null QVariant when no row),
    // and a statement run for its effect.
    static QVariant scalar(const QString& sql, Params params = {});
    static QVariant scalar(const QSqlDatabase& db, const QString& sql, Params params = {});
    static int execute(const QString& sql, Params params = {});
    static int execute(const QSqlDatabase& db, const QString& sql, Params params = {});

    static QVariant bindable(const QVariant& value);

private:
    // What became of a run on the session's kept statement of the text (KeptStatements.h).
    enum class KeptRun { Ran, NotKept, Vanished };

    bool run();
    bool runPlain();
    KeptRun runKept();
    bool runUnderSavepoint();
    void releaseVanished();
    [[noreturn]] void fail();
    // The query whose result this one reads: its own, or the kept statement it ran on.
    QSqlQuery& current() { return m_kept ? m_kept->query : m_query; }
    const QSqlQuery& current() const { return m_kept ? m_kept->query : m_query; }

    QSqlDatabase m_db;
    QString m_sql;
    QVariantMap m_params;
    QSqlQuery m_query;
    // The kept statement this query's result belongs to (KeptStatements.h), while it is read.
    std::shared_ptr<KeptStatements::Statement> m_kept;
    // A kept statement found gone from the server, released by the next try of the statement.
    std::shared_ptr<KeptStatements::Statement> m_vanished;
};

}  // namespace kavro::platform
