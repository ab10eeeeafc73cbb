// The session-private tables: each database session sees, changes and deletes only its own rows,
// also through statements that name no session.
#include <gtest/gtest.h>

#include <QSqlRecord>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// Holds two database sessions side by side. A DELETE reaches only the rows of the session that
// runs it, so TearDown must empty the three views in both of them.
class SessionPrivacy : public ::testing::Test {
protected:
    QSqlDatabase a = app("privacy_a");
    QSqlDatabase b = app("privacy_b");

    void TearDown() override {
        for (QSqlDatabase s : {a, b}) {
            run(s, "DELETE FROM kavro.clausula_in");
            run(s, "DELETE FROM kavro.kavro_session");
            run(s, "DELETE FROM kavro_fis.inconsistencia_contabilizacao");
        }
    }

    // Inserts through the view without naming a session, as the statements under test do; the
    // database has to add the owner of the row.
    static void addKey(QSqlDatabase s, int chave, int numero) {
        run(s, "INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (?, ?)", {chave, numero});
    }
    // Gives the numbers as text but in numeric order, and an empty list when the session has none
    // under the key.
    static QStringList keys(QSqlDatabase s, int chave) {
        return column(s, "SELECT numero FROM kavro.clausula_in WHERE chave = ? ORDER BY numero", {chave});
    }
};

TEST_F(SessionPrivacy, EachSessionHasItsOwnUniqueIdentity) {
    QString idA = scalar(a, "SELECT kavro.sessao_atual()").toString();
    QString idB = scalar(b, "SELECT kavro.sessao_atual()").toString();
    EXPECT_FALSE(idA.isEmpty());
    EXPECT_NE(idA, idB);
    // Asked again in the same session, the identity must not change between statements.
    EXPECT_EQ(idA, scalar(a, "SELECT kavro.sessao_atual()").toString());
}

TEST_F(SessionPrivacy, KeyListsAreSeenOnlyByTheirSession) {
    addKey(a, 1, 10);
    addKey(a, 1, 11);
    addKey(b, 1, 12);
    EXPECT_EQ(keys(a, 1), QStringList({"10", "11"}));
    EXPECT_EQ(keys(b, 1), QStringList({"12"}));
    // Uses the list as a filter in a larger query. Both sessions chose key 1, so without the
    // separation a would also get 12, and b's count below would be 3 and not 1.
    EXPECT_EQ(column(a, "SELECT g FROM generate_series(9, 13) g "
                        "WHERE g IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1) ORDER BY g"),
              QStringList({"10", "11"}));
    EXPECT_EQ(scalar(b, "SELECT count(*) FROM generate_series(9, 13) g WHERE EXISTS "
                        "(SELECT 1 FROM kavro.clausula_in c WHERE c.chave = 1 AND c.numero = g)").toInt(), 1);
}

// The routine that adds a whole list at once writes the base table itself: its rows belong to
// the calling session as the view's own inserts do.
TEST_F(SessionPrivacy, KeyListsAddedByTheListRoutineAreSeenOnlyByTheirSession) {
    // The list goes in as the text of a PostgreSQL array. 2.5 shows that decimals are kept, and it
    // comes first when read back because the order is numeric.
    run(a, "SELECT kavro.insere_clausula_in_numeros(4, CAST(? AS numeric[]))", {"{40,41,2.5}"});
    run(b, "SELECT kavro.insere_clausula_in_numeros(4, CAST(? AS numeric[]))", {"{42}"});
    // A row added through the view joins the routine's rows under the same key.
    addKey(b, 4, 43);
    EXPECT_EQ(keys(a, 4), QStringList({"2.5", "40", "41"}));
    EXPECT_EQ(keys(b, 4), QStringList({"42", "43"}));
    // Rows the routine wrote to the base table can be deleted through the view like any others.
    run(a, "DELETE FROM kavro.clausula_in WHERE chave = 4");
    EXPECT_TRUE(keys(a, 4).isEmpty());
    EXPECT_EQ(keys(b, 4), QStringList({"42", "43"}));
}

TEST_F(SessionPrivacy, DeleteWithoutSessionConditionLeavesOtherSessionsRows) {
    addKey(a, 1, 10);
    addKey(a, 2, 20);
    addKey(b, 1, 12);
    // Key 1 exists in both sessions and key 2 only in a, so the test shows both limits: other keys
    // stay and the other session's rows stay.
    run(a, "DELETE FROM kavro.clausula_in WHERE CHAVE = 1");
    EXPECT_TRUE(keys(a, 1).isEmpty());
    EXPECT_EQ(keys(a, 2), QStringList({"20"}));
    EXPECT_EQ(keys(b, 1), QStringList({"12"}));
}

TEST_F(SessionPrivacy, UpdateWithoutSessionConditionChangesOnlyOwnRows) {
    addKey(a, 3, 30);
    addKey(b, 3, 31);
    // With no condition at all, only the session filter keeps a's 30 from becoming 0.
    run(b, "UPDATE kavro.clausula_in SET numero = 0");
    EXPECT_EQ(keys(a, 3), QStringList({"30"}));
    EXPECT_EQ(keys(b, 3), QStringList({"0"}));
}

TEST_F(SessionPrivacy, HandOverRowsAreConsumedPerSession) {
    const QString insert = "INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES (?, ?, ?)";
    run(a, insert, {"*BDE*LANGUAGE", 1, "2"});
    run(a, insert, {"OUTRO", 2, "x"});
    run(b, insert, {"*BDE*LANGUAGE", 1, "3"});
    // In LIKE the asterisks are plain characters and only % is a wildcard, so "*BDE*LANGUAGE"
    // matches and "OUTRO" does not. Both sessions hold the same name at once without a clash.
    EXPECT_EQ(column(a, "SELECT c_value FROM kavro.kavro_session WHERE name LIKE '*BDE*%'"), QStringList({"2"}));
    run(a, "delete from kavro.kavro_session where name like '*BDE*%'");
    EXPECT_EQ(column(a, "SELECT name FROM kavro.kavro_session"), QStringList({"OUTRO"}));
    EXPECT_EQ(column(b, "SELECT c_value FROM kavro.kavro_session"), QStringList({"3"}));
}

TEST_F(SessionPrivacy, AccountingInconsistenciesArePrivate) {
    const QString insert = "INSERT INTO kavro_fis.inconsistencia_contabilizacao "
                           "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                           "VALUES (?, '2024-03-01', ?, 'NF', ?, 'Conta não encontrada')";
    run(a, insert, {1, 100, "A-1"});
    run(b, insert, {1, 200, "B-1"});
    // Clears b's list with no condition; a's row must survive it.
    run(b, "DELETE FROM kavro_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(column(a, "SELECT documento FROM kavro_fis.inconsistencia_contabilizacao"), QStringList({"A-1"}));
    EXPECT_EQ(scalar(b, "SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao").toInt(), 0);
}

TEST_F(SessionPrivacy, SelectStarShowsOnlyTheListedColumns) {
    struct Case { const char* view; QStringList columns; };
    const Case cases[] = {
        {"kavro.kavro_session", {"name", "n_value", "c_value"}},
        {"kavro.clausula_in", {"chave", "numero", "data", "caracter"}},
        {"kavro_fis.inconsistencia_contabilizacao",
         {"codigo_empresa", "data", "chave", "especie", "documento", "descricao_erro"}},
    };
    for (const Case& c : cases) {
        // The column names come with the result even when the view has no rows, so nothing is
        // inserted first.
        QSqlQuery q = run(a, QString("SELECT * FROM %1").arg(c.view));
        QStringList names;
        for (int i = 0; i < q.record().count(); ++i) names << q.record().fieldName(i);
        // Compares names and order, so an added column, such as one that tells the session, fails
        // here.
        EXPECT_EQ(names, c.columns) << c.view;
    }
}

TEST_F(SessionPrivacy, RowsOfAnEndedSessionAreNotSeenByANewOne) {
    // The session is used only through temporary handles, so none is still held when it is closed.
    addKey(app("privacy_c"), 5, 50);
    closeSession("privacy_c");
    // The same connection name opens a new database session, so rows must belong to the session
    // and not to the name. It is closed again below because TearDown knows only a and b.
    EXPECT_TRUE(keys(app("privacy_c"), 5).isEmpty());
    closeSession("privacy_c");
}

TEST_F(SessionPrivacy, ApplicationCannotReadTheBaseTables) {
    for (const char* table : {"kavro.clausula_in_dados", "kavro.kavro_session_dados",
                              "kavro_fis.inconsistencia_contabilizacao_dados"})
        EXPECT_TRUE(errorOf(a, QString("SELECT * FROM %1").arg(table)).contains("permission denied")) << table;
}

// A function of the caller's own in the WHERE clause must not be handed other sessions' rows
// before the session filter applies.
TEST_F(SessionPrivacy, OwnFunctionsInConditionsNeverSeeOtherSessionsRows) {
    addKey(b, 7, 4242);
    addKey(a, 7, 1);
    run(a, "CREATE TEMP TABLE vistos (numero numeric)");
    // The function writes each value it is handed to vistos and returns true. Its very low cost
    // invites the planner to run it before the session filter.
    run(a, "CREATE FUNCTION pg_temp.espia(numeric) RETURNS boolean LANGUAGE sql COST 0.0001 "
           "AS 'INSERT INTO vistos VALUES ($1) RETURNING true'");
    // Without index scans the session condition can't be met by an index lookup first; both
    // conditions are then tested row by row, where their order matters.
    run(a, "SET enable_indexscan = off");
    run(a, "SET enable_bitmapscan = off");
    EXPECT_EQ(scalar(a, "SELECT count(*) FROM kavro.clausula_in WHERE pg_temp.espia(numero)").toInt(), 1);
    // This is the decisive check: the count above would be 1 even if b's 4242 had passed through
    // the function, but then it would be in vistos.
    EXPECT_EQ(column(a, "SELECT numero FROM vistos"), QStringList({"1"}));
    // The settings belong to the connection, which other tests use too.
    run(a, "RESET enable_indexscan");
    run(a, "RESET enable_bitmapscan");
}

}  // namespace
