#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/QueryRows.h"
#include "platform/Session.h"
#include "support/DatabaseTest.h"

#include <QDate>
#include <optional>

using namespace kavro;
using namespace kavro::platform;

// The rows are read through a server cursor a batch at a time; these cover what that adds to
// reading a whole result: several batches, the named values, the transaction and the cursor's end.
class QueryRowsTest : public test::DatabaseTest {
protected:
    static int openCursors() { return scalar("SELECT count(*) FROM pg_cursors").toInt(); }
};

TEST_F(QueryRowsTest, RowsOfSeveralBatchesInOrderAndBackAgain) {
    const int total = 2 * QueryRows::kRowsPerBatch + 500;
    Query select("SELECT g AS n, 'linha ' || g AS texto FROM generate_series(1, :total) g ORDER BY g");
    select.bind("total", total);
    QueryRows linhas(select);
    ASSERT_EQ(linhas.rowCount(), total);
    for (int row = 0; row < total; ++row) ASSERT_EQ(linhas.value(row, 0).toInt(), row + 1) << row;
    for (int row : {total - 1, 0, QueryRows::kRowsPerBatch, QueryRows::kRowsPerBatch - 1, total - 1})
        EXPECT_EQ(linhas.value(row, "TEXTO").toString(), QString("linha %1").arg(row + 1)) << row;
    EXPECT_THROW(linhas.value(total, 0), AppError);
}

// Named values become the server's numbered ones; a cast, a quoted text or a quoted name that
// looks like a name is left as it is, and a name used twice is one value.
TEST_F(QueryRowsTest, NamedValuesAreBoundAndLookalikesLeftAlone) {
    struct Case {
        const char* sql;
        QVariant valor;
        QString esperado;
    };
    const Case cases[] = {
        {"SELECT :v::text || ':v' AS r", "a", "a:v"},
        {"SELECT :v || :V || '''' || ':x' AS r", "b", "bb':x"},
        {"SELECT \":v\" AS r FROM (SELECT :v::text AS \":v\") t", "c", "c"},
        {"SELECT coalesce(:v, 'nulo') AS r", QString(), "nulo"},
        {"SELECT to_char(:v::date, 'DD/MM/YYYY') AS r", QDate(2026, 3, 7), "07/03/2026"},
        {"SELECT (:v::int * 2)::text AS r", 21, "42"},
    };
    for (const Case& c : cases) {
        Query select(c.sql);
        select.bind("v", c.valor);
        QueryRows linhas(select);
        ASSERT_EQ(linhas.rowCount(), 1) << c.sql;
        EXPECT_EQ(linhas.value(0, "R").toString(), c.esperado) << c.sql;
    }
}

TEST_F(QueryRowsTest, CursorIsClosedAtTheEndAndTheSessionSettingKept) {
    const QString fracao = scalar("SHOW cursor_tuple_fraction").toString();
    {
        QueryRows linhas(Query("SELECT g FROM generate_series(1, 3) g"));
        EXPECT_EQ(openCursors(), 1);
        EXPECT_EQ(linhas.rowCount(), 3);
    }
    EXPECT_EQ(openCursors(), 0);
    EXPECT_EQ(scalar("SHOW cursor_tuple_fraction").toString(), fracao);
}

// Inside a transaction a select that fails leaves the transaction usable, and the cursor of a
// reader ends with it.
TEST_F(QueryRowsTest, InsideATransactionAFailureLeavesItUsable) {
    Session::begin();
    exec("CREATE TEMP TABLE marca (n int)");
    exec("INSERT INTO marca VALUES (1)");
    EXPECT_THROW(QueryRows{Query("SELECT 1 / (g - 2) FROM generate_series(1, 3) g")}, DbError);
    EXPECT_THROW(QueryRows{Query("SELECT * FROM tabela_que_nao_existe")}, DbError);
    {
        QueryRows linhas(Query("SELECT n FROM marca"));
        ASSERT_EQ(linhas.rowCount(), 1);
        EXPECT_EQ(linhas.value(0, 0).toInt(), 1);
    }
    EXPECT_EQ(openCursors(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM marca").toInt(), 1);
    Session::commit();
}

// A reader whose transaction ended first (rolled back) ends without a word and leaves the
// session usable.
TEST_F(QueryRowsTest, ReaderOutlivingItsTransactionEndsQuietly) {
    Session::begin();
    std::optional<QueryRows> linhas;
    linhas.emplace(Query("SELECT g FROM generate_series(1, 3) g"));
    Session::rollback();
    EXPECT_NO_THROW(linhas.reset());
    EXPECT_EQ(scalar("SELECT 7").toInt(), 7);
    EXPECT_EQ(openCursors(), 0);
}
