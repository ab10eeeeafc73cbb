// A savepoint inside an open transaction: the work after it is kept or undone on its own, and
// statements run through Query after it do not end it.
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Savepoint.h"
#include "platform/Session.h"
#include "support/DatabaseTest.h"

#include <stdexcept>

using namespace kavro;
using namespace kavro::platform;

// Every test body starts inside an open transaction that already holds row 1, so the ids read at
// the end show what was kept and what was undone.
class SavepointTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (scalar("SELECT to_regclass('pg_temp.t_savepoint') IS NULL").toBool())
            exec("CREATE TEMP TABLE t_savepoint (id integer primary key)");
        exec("DELETE FROM t_savepoint");
        // The table is cleared before the transaction opens, so a rollback takes back row 1 and
        // the test's rows but not the clean-up.
        Session::begin();
        exec("INSERT INTO t_savepoint VALUES (1)");
    }
    void TearDown() override {
        // The test of the refused name leaves the transaction open, and so may one that throws.
        if (Session::inTransaction()) Session::rollback();
        DatabaseTest::TearDown();
    }
    static QString ids() {
        return scalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM t_savepoint").toString();
    }
};

TEST_F(SavepointTest, DesfazSoOQueVeioDepoisEATransacaoContinua) {
    Savepoint ponto("ponto_teste");
    exec("INSERT INTO t_savepoint VALUES (2)");
    exec("INSERT INTO t_savepoint VALUES (3)");
    ponto.desfaz();
    EXPECT_TRUE(Session::inTransaction());
    EXPECT_EQ(ids(), "1");
    exec("INSERT INTO t_savepoint VALUES (4)");
    Session::commit();
    // Rows 2 and 3 came after the savepoint and are gone; row 4 came after the undo and is
    // committed with row 1.
    EXPECT_EQ(ids(), "1,4");
}

TEST_F(SavepointTest, LiberaGuardaOTrabalhoNaTransacao) {
    Savepoint ponto("ponto_teste");
    exec("INSERT INTO t_savepoint VALUES (2)");
    ponto.libera();
    EXPECT_FALSE(ponto.aberto());
    Session::commit();
    EXPECT_EQ(ids(), "1,2");
}

TEST_F(SavepointTest, SaidaPorExcecaoDesfaz) {
    try {
        Savepoint ponto("ponto_teste");
        exec("INSERT INTO t_savepoint VALUES (2)");
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    // Unwinding destroyed the savepoint, which undid row 2; the transaction from SetUp is still
    // open to commit row 1.
    Session::commit();
    EXPECT_EQ(ids(), "1");
}

TEST_F(SavepointTest, NomeQueNaoEIdentificadorERecusado) {
    EXPECT_THROW(Savepoint("x; COMMIT"), AppError);
}
