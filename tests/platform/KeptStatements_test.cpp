#include "platform/Errors.h"
#include "platform/KeptStatements.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "support/DatabaseTest.h"

#include <QVector>

namespace {

using kavro::DbError;
using kavro::platform::KeptStatements;
using kavro::platform::Query;
using kavro::platform::Session;

constexpr const char* kSelectKept = "SELECT texto FROM t_kept WHERE id = :id";

// The statements the server holds prepared for this session with the test table in their text.
int preparadasNoServidor() {
    return Query::scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%t_kept%'").toInt();
}

QString textoKept(int id) { return Query::scalar(kSelectKept, {{"id", id}}).toString(); }

class KeptStatementsTest : public kavro::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (scalar("SELECT to_regclass('pg_temp.t_kept') IS NULL").toBool())
            exec("CREATE TEMP TABLE t_kept (id integer primary key, texto text)");
        exec("DELETE FROM t_kept");
        exec("INSERT INTO t_kept (id, texto) SELECT n, 'linha ' || n FROM generate_series(1, 5) n");
    }
};

TEST_F(KeptStatementsTest, OneTextIsPreparedOnceWhileAScopeLivesAndReleasedAfter) {
    // Without a scope every run prepares and releases its own statement.
    EXPECT_EQ(textoKept(1), "linha 1");
    EXPECT_EQ(preparadasNoServidor(), 0);
    {
        const KeptStatements escopo;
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
        EXPECT_EQ(preparadasNoServidor(), 3);
    }
    EXPECT_EQ(preparadasNoServidor(), 0);
    EXPECT_EQ(KeptStatements::count(Session::dataBase()), 0);
}

TEST_F(KeptStatementsTest, AQueryStillReadKeepsItsRowsWhenTheSameTextRunsAgain) {
    const KeptStatements escopo;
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

TEST_F(KeptStatementsTest, AStatementGoneFromTheServerIsPreparedAgain) {
    const KeptStatements escopo;
    EXPECT_EQ(textoKept(1), "linha 1");
    // What a new session, or anyone releasing every statement, leaves behind: in and outside a
    // transaction the run goes on as if nothing had been kept.
    exec("DEALLOCATE ALL");
    EXPECT_EQ(textoKept(2), "linha 2");
    Session::begin();
    exec("DEALLOCATE ALL");
    EXPECT_EQ(textoKept(3), "linha 3");
    Query::execute("UPDATE t_kept SET texto = 'três' WHERE id = :id", {{"id", 3}});
    Session::commit();
    EXPECT_EQ(textoKept(3), "três");
}

}  // namespace
