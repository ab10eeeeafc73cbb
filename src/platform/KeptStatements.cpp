#include "platform/KeptStatements.h"

#include "platform/Session.h"

#include <QHash>
#include <utility>

namespace kavro::platform {

namespace {

struct Kept {
    int scopes = 0;
    QHash<QString, std::shared_ptr<KeptStatements::Statement>> statements;
};

// Per connection name. Function-local: nothing is built when the library is loaded.
QHash<QString, Kept>& keptByConnection() {
    static QHash<QString, Kept> kept;
    return kept;
}

// The statements of a scope that ends. Inside a transaction they are released under a savepoint,
// so that one already gone from the server does not fail the transaction the user's work is in.
// Never throws: it runs when a scope ends, maybe while an exception unwinds.
void releaseAll(const QString& connection, QHash<QString, std::shared_ptr<KeptStatements::Statement>> statements) {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!Session::inTransaction(db) || Session::transactionFailed(db) || Session::connectionLost(db)) return;
    QSqlQuery control(db);
    if (!control.exec("SAVEPOINT kavro_kept")) return;
    for (auto it = statements.begin(); it != statements.end(); ++it)
        if (KeptStatements::release(std::exchange(it.value(), nullptr), db))
            control.exec("ROLLBACK TO SAVEPOINT kavro_kept");
    control.exec("RELEASE SAVEPOINT kavro_kept");
}

}  // namespace

KeptStatements::KeptStatements(const QSqlDatabase& db)
    : m_connection((db.isValid() ? db : Session::dataBase()).connectionName()) {
    ++keptByConnection()[m_connection].scopes;
}

KeptStatements::~KeptStatements() {
    auto& all = keptByConnection();
    auto it = all.find(m_connection);
    if (it == all.end()) return;
    if (--it->scopes > 0) return;
    // The last scope releases the statements (each query releases its own on the server).
    auto statements = std::move(it->statements);
    all.erase(it);
    releaseAll(m_connection, std::move(statements));
}

std::shared_ptr<KeptStatements::Statement> KeptStatements::take(const QSqlDatabase& db, const QString& sql,
                                                                const QStringList& names) {
    auto& all = keptByConnection();
    auto it = all.find(db.connectionName());
    if (it == all.end() || it->scopes <= 0) return nullptr;
    auto found = it->statements.constFind(sql);
    if (found != it->statements.cend()) {
        const std::shared_ptr<Statement>& kept = *found;
        // Still read by a query (a loop over its rows that runs the same text again): a new
        // one for this run, as without a scope.
        if (kept.use_count() > 1 || kept->names != names) return nullptr;
        return kept;
    }
    auto statement = std::make_shared<Statement>();
    statement->query = QSqlQuery(db);
    // Results are fetched whole, as every query of the library does.
    statement->query.setForwardOnly(false);
    statement->names = names;
    it->statements.insert(sql, statement);
    return statement;
}

void KeptStatements::drop(const QSqlDatabase& db, const QString& sql) {
    auto& all = keptByConnection();
    auto it = all.find(db.connectionName());
    if (it != all.end()) it->statements.remove(sql);
}

bool KeptStatements::release(std::shared_ptr<Statement> statement, const QSqlDatabase& db) {
    statement.reset();
    return Session::transactionFailed(db);
}

int KeptStatements::count(const QSqlDatabase& db) {
    const auto& all = keptByConnection();
    auto it = all.constFind(db.connectionName());
    return it == all.cend() ? 0 : int(it->statements.size());
}

}  // namespace kavro::platform
