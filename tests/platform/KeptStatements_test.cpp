/*
 * Checks, against a live PostgreSQL session, that a statement text is prepared once while a
 * KeptStatements scope lives and is released when the outermost scope ends. The tests compare the
 * server's list, pg_prepared_statements, with what the client does and counts. Most work on the
 * temporary table t_kept, refilled before each test. The functions in kSumicos remove statements
 * from the server while the client still holds them; the same text then runs again, or the scope
 * ends, and an open transaction must survive.
 */
#include "platform/Errors.h"
#include "platform/KeptStatements.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "support/ConnectionLoss.h"
#include "support/DatabaseTest.h"

#include <QVector>
#include <string>

namespace {

using kavro::DbError;
using kavro::platform::ConexaoPerdida;
using kavro::platform::KeptStatements;
using kavro::platform::Query;
using kavro::platform::Session;

// The server lists this text with $1 in place of :id, so selectPreparado and desalocaOSelect
// search for that form. A change here must be made in both of them too.
constexpr const char* kSelectKept = "SELECT texto FROM t_kept WHERE id = :id";
constexpr const char* kInsereKept = "INSERT INTO t_kept (id, texto) VALUES (:id, :texto)";

// The statements the server holds prepared for this session with the test table in their text.
int preparadasNoServidor() {
    // This query has t_kept in its own text, so the totals the tests expect hold only while it is
    // not itself held prepared.
    return Query::scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%t_kept%'").toInt();
}

// How many times the server holds `kSelectKept` prepared for this session.
int selectPreparado() {
    return Query::scalar("SELECT count(*) FROM pg_prepared_statements "
                         "WHERE strpos(statement, 'SELECT texto FROM t_kept WHERE id = $1') > 0")
        .toInt();
}

QString textoKept(int id) { return Query::scalar(kSelectKept, {{"id", id}}).toString(); }

// The text read, or the error the database gave instead (so a failure shows the server's words).
std::string textoKeptOuErro(int id) {
    try {
        return textoKept(id).toStdString();
    } catch (const DbError& e) {
        return "erro: " + e.message().toStdString();
    }
}

// The test table of the session, with its five rows (again).
void preparaTabelaKept() {
    // A temporary table ends with its session, so it is missing after a reconnection. to_regclass
    // gives NULL for a missing table instead of an error.
    if (Query::scalar("SELECT to_regclass('pg_temp.t_kept') IS NULL").toBool())
        Query::execute("CREATE TEMP TABLE t_kept (id integer primary key, texto text)");
    // Clears rows that earlier cases committed, such as ids 20 and 21, which would otherwise
    // collide with the primary key when inserted again.
    Query::execute("DELETE FROM t_kept");
    Query::execute("INSERT INTO t_kept (id, texto) SELECT n, 'linha ' || n FROM generate_series(1, 5) n");
}

// The ways a statement kept for the session leaves the server while the client still holds it.
struct SumicoDaPreparada {
    const char* como;
    // Only the reconnection uses the connection passed in; the other two act through Query on the
    // current session.
    void (*some)(const QSqlDatabase& db);
};

void desalocaTodas(const QSqlDatabase&) { Query::execute("DEALLOCATE ALL"); }

void desalocaOSelect(const QSqlDatabase&) {
    const QString nome = Query::scalar("SELECT name FROM pg_prepared_statements "
                                       "WHERE strpos(statement, 'SELECT texto FROM t_kept WHERE id = $1') > 0")
                             .toString();
    // A failure here leaves only this function, not the test; callers that need the statement gone
    // check selectPreparado themselves. DEALLOCATE takes the name as an identifier, which cannot
    // be bound, hence the joined text below.
    ASSERT_FALSE(nome.isEmpty());
    Query::execute("DEALLOCATE " + nome);
}

// The server ends the session and the next action opens a new one: the statements kept by the
// old one are not on the new one (nor is its temporary table).
void reconectaASessao(const QSqlDatabase& db) {
    kavro::test::endServerSession(db);
    // The first query after the session's end is the one that meets the loss and throws; the
    // reconnection comes after it.
    EXPECT_THROW(Query::scalar("SELECT 1"), ConexaoPerdida);
    Session::reconnectIfLost();
    preparaTabelaKept();
}

const SumicoDaPreparada kSumicos[] = {
    {"DEALLOCATE ALL", desalocaTodas},
    {"DEALLOCATE of the one statement", desalocaOSelect},
    {"the session reconnected", reconectaASessao},
};

class KeptStatementsTest : public kavro::test::DatabaseTest {
protected:
    void SetUp() override {
        // The base set-up comes first because preparaTabelaKept already runs queries.
        DatabaseTest::SetUp();
        preparaTabelaKept();
    }
};

TEST_F(KeptStatementsTest, OneTextIsPreparedOnceWhileAScopeLivesAndReleasedAfter) {
    // Without a scope every run prepares and releases its own statement.
    EXPECT_EQ(textoKept(1), "linha 1");
    EXPECT_EQ(preparadasNoServidor(), 0);
    {
        const KeptStatements escopo;
        // The text alone identifies a statement: five runs with different ids share one. By the
        // count below, nine runs have used three texts.
        for (int id = 1; id <= 5; ++id) EXPECT_EQ(textoKept(id), QString("linha %1").arg(id));
        Query::execute("UPDATE t_kept SET texto = :texto WHERE id = :id", {{"id", 2}, {"texto", "dois"}});
        Query::execute("UPDATE t_kept SET texto = :texto WHERE id = :id", {{"id", 3}, {"texto", QString("")}});
        EXPECT_EQ(textoKept(2), "dois");
        EXPECT_TRUE(Query::scalar("SELECT texto IS NULL FROM t_kept WHERE id = :id", {{"id", 3}}).toBool())
            << "an empty text still binds as NULL";
        EXPECT_EQ(preparadasNoServidor(), 3) << "the select, the update and the NULL check, once each";
        EXPECT_EQ(KeptStatements::count(Session::dataBase()), 3);
        {
            const KeptStatements aninhado;  // an action inside another keeps the same statements
            EXPECT_EQ(textoKept(4), "linha 4");
        }
        // The end of the inner scope released nothing; only the outer one does that.
        EXPECT_EQ(preparadasNoServidor(), 3);
    }
    EXPECT_EQ(preparadasNoServidor(), 0);
    EXPECT_EQ(KeptStatements::count(Session::dataBase()), 0);
}

TEST_F(KeptStatementsTest, AQueryStillReadKeepsItsRowsWhenTheSameTextRunsAgain) {
    const KeptStatements escopo;
    // The outer query is still being read while the inner one runs the same text. Sharing a single
    // result would lose the outer rows: from id 2 it must still give 2, 3, 4 and 5, although each
    // inner run reads only 5.
    Query externa(QStringLiteral("SELECT id, texto FROM t_kept WHERE id >= :id ORDER BY id"));
    externa.bind("id", 2);
    externa.exec();
    QVector<int> lidos;
    while (externa.next()) {
        lidos << externa.value(0).toInt();
        Query interna(QStringLiteral("SELECT id, texto FROM t_kept WHERE id >= :id ORDER BY id"));
        interna.bind("id", 5);
        interna.exec();
        ASSERT_TRUE(interna.next());
        EXPECT_EQ(interna.value(0).toInt(), 5);
    }
    EXPECT_EQ(lidos, (QVector<int>{2, 3, 4, 5}));
}

TEST_F(KeptStatementsTest, AFailedRunIsTheUsualErrorAndLeavesTheTransactionUsable) {
    const KeptStatements escopo;
    const QString insere = QStringLiteral("INSERT INTO t_kept (id, texto) VALUES (:id, :texto)");
    // PostgreSQL refuses further statements in a transaction once one has failed, until a
    // rollback. The insert of id 11 and the commit can therefore work only if the failed run was
    // undone on its own, keeping id 10.
    Session::begin();
    Query::execute(insere, {{"id", 10}, {"texto", "dez"}});
    try {
        Query::execute(insere, {{"id", 10}, {"texto", "de novo"}});
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
    }
    Query::execute(insere, {{"id", 11}, {"texto", "onze"}});
    Session::commit();
    EXPECT_EQ(scalar("SELECT string_agg(texto, ',' ORDER BY id) FROM t_kept WHERE id >= 10").toString(), "dez,onze");
}

TEST_F(KeptStatementsTest, AStatementGoneFromTheServerIsPreparedAgainAndTheTransactionGoesOn) {
    for (const SumicoDaPreparada& sumico : kSumicos)
        for (const bool emTransacao : {false, true}) {
            SCOPED_TRACE(std::string(sumico.como) + (emTransacao ? ", inside a transaction" : ", outside"));
            if (Session::inTransaction()) Session::rollback();  // left by a failed case
            preparaTabelaKept();
            const KeptStatements escopo;
            ASSERT_EQ(textoKept(1), "linha 1");
            ASSERT_EQ(selectPreparado(), 1) << "kept and prepared on the server";
            // Done before the transaction begins, since a reconnection would end an open one.
            sumico.some(db);
            ASSERT_EQ(selectPreparado(), 0) << "gone from the server, still kept by the client";
            if (emTransacao) {
                Session::begin();
                Query::execute(kInsereKept, {{"id", 20}, {"texto", "antes"}});
            }

            // The client still holds the statement, so this run meets its absence. Inside a
            // transaction, recovery must also keep the row "antes" inserted just before.
            EXPECT_EQ(textoKeptOuErro(2), "linha 2");
            EXPECT_EQ(selectPreparado(), 1) << "prepared again and kept";
            EXPECT_EQ(textoKeptOuErro(3), "linha 3");
            EXPECT_EQ(selectPreparado(), 1) << "the next run reuses it";
            if (!emTransacao) continue;
            EXPECT_TRUE(Session::inTransaction());
            Query::execute(kInsereKept, {{"id", 21}, {"texto", "depois"}});
            Session::commit();
            EXPECT_EQ(scalar("SELECT string_agg(texto, ',' ORDER BY id) FROM t_kept WHERE id >= 20").toString(),
                      "antes,depois")
                << "the transaction kept its work from before and after";
        }
}

TEST_F(KeptStatementsTest, AStatementTheTableNoLongerFitsIsPreparedAgainAndTheOldOneReleased) {
    exec("DROP TABLE IF EXISTS pg_temp.t_kept_forma");
    exec("CREATE TEMP TABLE t_kept_forma (id integer primary key, texto text)");
    exec("INSERT INTO t_kept_forma VALUES (1, 'um')");
    // The asterisk matters: the new column changes the shape of the result, which a statement with
    // named columns would not notice.
    const QString seleciona = QStringLiteral("SELECT * FROM t_kept_forma WHERE id = :id");
    const auto preparadasDaForma = [] {
        return Query::scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%t_kept_forma%'").toInt();
    };
    const KeptStatements escopo;
    ASSERT_EQ(Query::scalar(seleciona, {{"id", 1}}).toInt(), 1);
    Session::begin();
    Query::execute(kInsereKept, {{"id", 20}, {"texto", "antes"}});
    // The kept statement's rows no longer have the table's shape: the server refuses to run it.
    exec("ALTER TABLE t_kept_forma ADD COLUMN extra integer DEFAULT 7");

    {
        // A Query instead of scalar, so that the added column can be read by name, proving that
        // the new shape is in use.
        Query lida(seleciona);
        lida.bind("id", 1);
        ASSERT_NO_THROW(lida.exec());
        ASSERT_TRUE(lida.next());
        EXPECT_EQ(lida.value("extra").toInt(), 7);
    }
    EXPECT_EQ(preparadasDaForma(), 1) << "the old statement released, the new one kept";
    Session::commit();
    EXPECT_EQ(textoKept(20), "antes");
}

TEST_F(KeptStatementsTest, AScopeEndingInsideATransactionReleasesGoneStatementsWithoutFailingIt) {
    for (const SumicoDaPreparada& sumico : kSumicos) {
        SCOPED_TRACE(sumico.como);
        if (Session::inTransaction()) Session::rollback();  // left by a failed case
        preparaTabelaKept();
        {
            const KeptStatements escopo;
            ASSERT_EQ(textoKept(1), "linha 1");
            ASSERT_EQ(selectPreparado(), 1);
            // Releasing a statement the server does not have is an error in PostgreSQL and would
            // spoil an open transaction. The scope therefore ends after begin and the insert, with
            // the select already gone.
            sumico.some(db);
            Session::begin();
            Query::execute(kInsereKept, {{"id", 20}, {"texto", "antes"}});
        }
        // Read before the commit: in a spoiled transaction this would give the text starting with
        // "erro: " instead of "antes".
        ASSERT_EQ(textoKeptOuErro(20), "antes") << "the transaction is still usable";
        EXPECT_EQ(preparadasNoServidor(), 0) << "the statements of the scope released";
        Session::commit();
        EXPECT_EQ(textoKept(20), "antes");
    }
}

}  // namespace
