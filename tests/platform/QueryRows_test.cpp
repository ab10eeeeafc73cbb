#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/QueryRows.h"
#include "platform/Session.h"
#include "platform/ValueText.h"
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

// A field's text, as a string or as a view, is the text of its value (valueText(value())), for
// the values a file writer meets: numbers with a sign, zero, round and long ones, NULL, dates and
// times, and texts with characters outside ASCII. A number or date repeated down a column keeps
// its text, and a view taken after another field's is that field's own.
TEST_F(QueryRowsTest, TextAndTextViewAreTheValuesTextForEveryKindOfField) {
    struct Case {
        const char* expressao;
        const char* esperado;  // nullptr: only the value's own text
    };
    const Case cases[] = {
        {"CAST(-12.5 AS numeric)", "-12.5"},
        {"CAST(0 AS numeric)", "0"},
        {"CAST(0 AS integer)", "0"},
        {"CAST(-7 AS bigint)", "-7"},
        // No number takes an exponent: a numeric or double 1000000, which Qt's shortest form
        // writes "1e+06", reads as plain digits, as integer columns and to_char give them.
        {"CAST(1000000 AS bigint)", "1000000"},
        {"CAST(1000000 AS integer)", "1000000"},
        {"to_char(CAST(1000000 AS numeric), 'FM9999999999999.00')", "1000000.00"},
        {"CAST(1000000 AS numeric)", "1000000"},
        {"CAST(1000000 AS double precision)", "1000000"},
        {"CAST(100000 AS numeric)", "100000"},
        {"CAST(0.00001 AS double precision)", "0.00001"},
        {"CAST(123456789012 AS numeric)", "123456789012"},
        {"CAST(0.1234567890123 AS numeric)", "0.1234567890123"},
        {"CAST(2.500 AS numeric)", "2.5"},
        {"CAST(NULL AS numeric)", ""},
        {"CAST(NULL AS text)", ""},
        {"CAST('' AS text)", ""},
        {"CAST('2026-03-07' AS date)", "2026-03-07"},
        {"CAST('2026-03-07 08:09:10' AS timestamp)", "2026-03-07T08:09:10.000"},
        {"to_char(CAST(1234.5 AS numeric), 'FM9999999999999.00')", "1234.50"},
        {"CAST('  Açougue São João ' AS varchar)", "  Açougue São João "},
        {"CAST(U&'\\FEFFmarca' AS text)", "marca"},  // a leading byte-order mark is dropped
        {"CAST(U&'a\\FEFFb' AS text)", "a\xEF\xBB\xBF" "b"},
        {"CAST('€ 😀' AS text)", "€ 😀"},
        {"true", "true"},
    };
    QStringList colunas;
    for (const Case& c : cases) colunas << QString::fromUtf8(c.expressao) + " AS c" + QString::number(colunas.size());
    // Three rows of the same values: the second and third read the texts kept from the first.
    QueryRows linhas(Query("SELECT " + colunas.join(", ") + " FROM generate_series(1, 3)"));
    ASSERT_EQ(linhas.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < int(std::size(cases)); ++c) {
            const QVariant valor = linhas.value(row, c);
            const QString esperado = valor.isNull() ? QString() : valueText(valor);
            if (cases[c].esperado) EXPECT_EQ(esperado, QString::fromUtf8(cases[c].esperado)) << cases[c].expressao;
            EXPECT_EQ(linhas.text(row, c), esperado) << cases[c].expressao;
            const QStringView vista = linhas.textView(row, c);
            EXPECT_EQ(vista.toString(), esperado) << cases[c].expressao << " row " << row;
            // Another field read in between: the next view is still its own field's.
            linhas.textView(row, (c + 1) % int(std::size(cases)));
            EXPECT_EQ(linhas.textView(row, c).toString(), esperado) << cases[c].expressao;
        }
    }
    EXPECT_THROW(linhas.textView(3, 0), AppError);
    EXPECT_THROW(linhas.textView(0, int(std::size(cases))), AppError);
}

// A field read as a whole number is what value().toLongLong() gives, whatever the column's type.
TEST_F(QueryRowsTest, IntegerIsTheValuesWholeNumberForEveryKindOfColumn) {
    const char* const expressoes[] = {
        "CAST(100001 AS bigint)",  "CAST(-9223372036854775807 AS bigint)", "CAST(9223372036854775807 AS bigint)",
        "CAST(-32768 AS smallint)", "CAST(0 AS integer)",  "CAST(2147483647 AS integer)", "CAST(NULL AS bigint)",
        "CAST(100001.0 AS numeric)", "CAST(7.9 AS numeric)", "CAST('12' AS text)", "CAST('x' AS text)",
    };
    QStringList colunas;
    for (const char* e : expressoes) colunas << QString::fromLatin1(e) + " AS c" + QString::number(colunas.size());
    QueryRows linhas(Query("SELECT " + colunas.join(", ")));
    ASSERT_EQ(linhas.rowCount(), 1);
    for (int c = 0; c < int(std::size(expressoes)); ++c)
        EXPECT_EQ(linhas.integer(0, c), linhas.value(0, c).toLongLong()) << expressoes[c];
    EXPECT_EQ(linhas.integer(0, 0), 100001);
    EXPECT_EQ(linhas.integer(0, 1), -9223372036854775807LL);
    EXPECT_EQ(linhas.integer(0, 6), 0);
}
