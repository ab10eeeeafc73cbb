/*
 * Runs SQL through the query helpers against a live PostgreSQL session and checks what comes back:
 * bound values, error details, the state of the transaction and field lookup. Each test starts
 * from an empty temporary table, which the fixture creates when the session lacks it and clears
 * before the test body runs. The tests that open a transaction end it themselves with a commit or
 * a rollback, as the fixture has no teardown of its own.
 */
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "support/DatabaseTest.h"

using namespace kavro;
using namespace kavro::platform;

class QueryTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A temporary table lives as long as its database session, so a session that serves
        // several tests may already have it. For an unknown name to_regclass gives NULL instead of
        // raising an error.
        if (scalar("SELECT to_regclass('pg_temp.t_query') IS NULL").toBool())
            exec("CREATE TEMP TABLE t_query (id integer primary key, texto text, valor numeric)");
        exec("DELETE FROM t_query");
    }
};

TEST_F(QueryTest, NamedParametersAreBoundNotPasted) {
    exec("INSERT INTO t_query (id, texto) VALUES (:id, :texto)", {{"id", 1}, {"texto", "O'Neil \\ 50%"}});
    EXPECT_EQ(scalar("SELECT texto FROM t_query WHERE id = :id", {{"id", 1}}).toString(), "O'Neil \\ 50%");
    // The key carries its colon here, while the calls above pass bare names: both forms must bind.
    EXPECT_EQ(scalar("SELECT count(*) FROM t_query WHERE texto = :t", {{":t", "O'Neil \\ 50%"}}).toInt(), 1);
}

TEST_F(QueryTest, EmptyTextBindsAsNull) {
    exec("INSERT INTO t_query (id, texto) VALUES (2, :texto)", {{"texto", QString("")}});
    EXPECT_TRUE(scalar("SELECT texto IS NULL FROM t_query WHERE id = 2").toBool());
}

TEST_F(QueryTest, FailureCarriesTheServerMessage) {
    exec("INSERT INTO t_query (id) VALUES (3)");
    try {
        exec("INSERT INTO t_query (id) VALUES (3)");
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("duplicate key")) << e.message().toStdString();
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.statement().contains("INSERT INTO t_query"));
    }
}

TEST_F(QueryTest, OneFailedStatementDoesNotPoisonTheTransaction) {
    Session::begin();
    exec("INSERT INTO t_query (id) VALUES (10)");
    EXPECT_THROW(exec("INSERT INTO t_query (id) VALUES (10)"), DbError);
    exec("INSERT INTO t_query (id) VALUES (11)");  // would fail with "transaction is aborted" otherwise
    Session::commit();
    // Rows 10 and 11 make the 2: the refused duplicate adds nothing and takes nothing away.
    EXPECT_EQ(scalar("SELECT count(*) FROM t_query WHERE id IN (10, 11)").toInt(), 2);
}

TEST_F(QueryTest, RollbackUndoesEverythingOfTheTransaction) {
    Session::begin();
    exec("INSERT INTO t_query (id) VALUES (20)");
    EXPECT_TRUE(Session::inTransaction());
    Session::rollback();
    EXPECT_FALSE(Session::inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM t_query WHERE id = 20").toInt(), 0);
}

TEST_F(QueryTest, FieldsByNameIgnoreCase) {
    Query q("SELECT 7 AS codigo_empresa, 'x' AS razao_social");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("CODIGO_EMPRESA").toInt(), 7);
    EXPECT_EQ(q.value("Razao_Social").toString(), "x");
    EXPECT_THROW(q.value("NAO_EXISTE"), AppError);
}

TEST_F(QueryTest, DetachedSessionIsAClearError) {
    Session::detach();
    EXPECT_THROW(Query::scalar("SELECT 1"), DbError);
}

TEST_F(QueryTest, AHalfReadSelectDoesNotDisturbTheNextStatement) {
    Query rows("SELECT g FROM generate_series(1, 5000) g");
    rows.exec();
    ASSERT_TRUE(rows.next());
    exec("INSERT INTO t_query (id) VALUES (30)");  // outside a transaction: no savepoint asked for
    Session::begin();
    EXPECT_TRUE(Session::inTransaction());
    exec("INSERT INTO t_query (id) VALUES (31)");
    Session::rollback();
    EXPECT_TRUE(rows.next());
    // The first next() read 1, so the second row must be 2 even after an insert and a rollback on
    // the same session.
    EXPECT_EQ(rows.value(0).toInt(), 2);
    // Row 30 went in before begin() and stays, row 31 goes with the rollback, so the count is 1.
    EXPECT_EQ(scalar("SELECT count(*) FROM t_query WHERE id IN (30, 31)").toInt(), 1);
}
