/*
 * Checks the functions that read names, sequences, settings and the clock from the database, and
 * those that fill kavro.clausula_in, a table of value lists told apart by a key. Called without a
 * connection, they work on the shared session, so ending or detaching it changes what they can do.
 * Written lists are read back with direct SQL, which shows the column each value landed in. Names
 * that are not identifiers and values of an unsupported kind have to end in an AppError.
 */
#include "frame/DatabaseProcedures.h"
#include "platform/Errors.h"
#include "platform/Session.h"
#include "support/ConnectionLoss.h"
#include "support/DatabaseTest.h"

using namespace kavro;
using namespace kavro::frame;

class DatabaseProceduresTest : public test::DatabaseTest {
protected:
    // Several tests count all rows of the table, so it has to be empty at the start.
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("DELETE FROM kavro.clausula_in");
    }
};

TEST_F(DatabaseProceduresTest, NomeEmpresaUpperCasesAndAllForZeroOrLessWithoutAQuery) {
    exec("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (71, 'Frigorífico Sul Ltda') "
         "ON CONFLICT DO NOTHING");
    // Upper-casing has to reach accented letters too, í to Í. A code without a row gives an empty
    // text, not an error.
    EXPECT_EQ(NomeEmpresa(71), QString::fromUtf8("FRIGORÍFICO SUL LTDA"));
    EXPECT_EQ(NomeEmpresa(99999), "");
    platform::Session::detach();  // any query would now fail
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-1), "<Todas>");
}

// A read on an ended session has to surface as ConexaoPerdida with its fixed message, not as the
// missing-sequence error that a bad name gives. After reconnectIfLost the same call must work
// again.
TEST_F(DatabaseProceduresTest, ProximoSequencialOnALostConnectionSaysTheConnectionWasLost) {
    test::endServerSession(db);
    try {
        ProximoSequencial("KAVRO_VEN.SQ_ROMANEIO");
        // ADD_FAILURE records the failure and goes on to the reconnection below, where FAIL would
        // leave the test with the session still ended.
        ADD_FAILURE() << "a sequence was read on an ended session";
    } catch (const platform::ConexaoPerdida& e) {
        EXPECT_EQ(e.message(), platform::kMensagemConexaoPerdida);
    }
    platform::Session::reconnectIfLost();
    EXPECT_GT(ProximoSequencial("KAVRO_VEN.SQ_ROMANEIO"), 0);
}

TEST_F(DatabaseProceduresTest, UserNameAndId) {
    EXPECT_EQ(UsuarioAtual(), test::TestDatabase::instance().env().user);
    EXPECT_GT(CodigoUsuarioAtual(), 0);
}

TEST_F(DatabaseProceduresTest, UserNameAndIdOfAnotherConnectionAreItsLoginEvenUnderARole) {
    const QString owner = test::TestDatabase::instance().env().owner;
    {
        QSqlDatabase other = test::TestDatabase::instance().openOwnerSession("procedures_other_session");
        // SET ROLE changes PostgreSQL's current_user but not session_user, so a name taken from
        // current_user would give kavro_user here instead of the login.
        platform::Query::execute(other, "SET ROLE kavro_user");
        EXPECT_EQ(UsuarioAtual(other), owner);
        EXPECT_EQ(CodigoUsuarioAtual(other),
                  scalar("SELECT oid::integer FROM pg_roles WHERE rolname = :r", {{"r", owner}}).toInt());
        other.close();
    }
    // The inner scope has ended, so no handle to this connection is left when its name is removed.
    QSqlDatabase::removeDatabase("procedures_other_session");
    // The shared connection is not the one asked.
    EXPECT_EQ(UsuarioAtual(), test::TestDatabase::instance().env().user);
}

TEST_F(DatabaseProceduresTest, EmpresaAtualFollowsTheSession) {
    exec("SELECT pkg_kavro.set_empresa(:e)", {{"e", 3.0}});
    EXPECT_EQ(EmpresaAtual().toInt(), 3);
}

TEST_F(DatabaseProceduresTest, ProximoSequencialTrimsAndNeverRepeats) {
    // Padding and letter case do not matter: both spellings reach the same sequence. The check
    // asks for a greater value and not for first + 1, since a sequence may skip numbers.
    const double first = ProximoSequencial("  KAVRO_VEN.SQ_ROMANEIO ");
    const double second = ProximoSequencial("kavro_ven.sq_romaneio");
    EXPECT_GT(second, first);
}

TEST_F(DatabaseProceduresTest, ProximoSequencialErrorNamesTheTrimmedSequenceAndKeepsTheCause) {
    try {
        ProximoSequencial("  KAVRO_VEN.SQ_NAO_EXISTE  ");
        FAIL() << "a missing sequence gave a value";
    } catch (const AppError& e) {
        const QStringList lines = e.message().split('\n');
        EXPECT_EQ(lines.value(0), QString::fromUtf8("Sequence KAVRO_VEN.SQ_NAO_EXISTE não existe!"));
        EXPECT_TRUE(lines.value(1).contains("sq_nao_existe")) << e.message().toStdString();
    }
    // A name that is not an identifier never reaches the database.
    EXPECT_THROW(ProximoSequencial("x; drop table y"), AppError);
}

TEST_F(DatabaseProceduresTest, DataHoraServidorFollowsTheServerClockOffset) {
    asOwner("SELECT kavro.define_deslocamento_relogio(interval '2 days')");
    const QDateTime server = DataHoraServidor();
    // The offset goes back to zero before the checks; the value already read keeps its two days.
    asOwner("SELECT kavro.define_deslocamento_relogio(interval '0')");
    // The server's date and time are rebuilt as a local time, so two clock readings are compared
    // whatever time zone the returned value carries. Two days are 172800 seconds, and the
    // tolerance of 5 covers the time between both readings.
    const qint64 ahead = QDateTime::currentDateTime().secsTo(QDateTime(server.date(), server.time()));
    EXPECT_NEAR(double(ahead), 2.0 * 86400, 5.0);
    EXPECT_EQ(server.time().msec(), 0);
}

TEST_F(DatabaseProceduresTest, InsereClausulaInChoosesTheColumnByType) {
    // An int and a double both go to numero, a QDate goes to data and reads back as midnight, and
    // a QString goes to caracter.
    InsereClausulaIn(1, 42);
    InsereClausulaIn(1, 2.5);
    InsereClausulaIn(2, QDate(2026, 3, 7));
    InsereClausulaIn(3, QString("ABC"));
    EXPECT_EQ(scalar("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM kavro.clausula_in WHERE chave = 1")
                  .toString(), "2.5,42");
    EXPECT_EQ(scalar("SELECT data FROM kavro.clausula_in WHERE chave = 2").toDateTime(),
              QDateTime(QDate(2026, 3, 7), QTime(0, 0)));
    EXPECT_EQ(scalar("SELECT caracter FROM kavro.clausula_in WHERE chave = 3").toString(), "ABC");
}

TEST_F(DatabaseProceduresTest, InsereClausulaInRefusesOtherTypesBeforeTouchingTheDatabase) {
    // Numeric kinds other than int and double are refused, and so is an invalid variant. The last
    // entry is a null of type int: having an accepted type is not enough, there must be a value as
    // well.
    const QVariant refused[] = {QVariant(true), QVariant(qlonglong(1)), QVariant(uint(1)), QVariant(),
                                QVariant(QMetaType::fromType<int>())};
    for (const QVariant& v : refused) {
        try {
            InsereClausulaIn(1, v);
            ADD_FAILURE() << "accepted " << v.typeName();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("Tipo de dado inválido!"));
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in").toInt(), 0);
}

TEST_F(DatabaseProceduresTest, InsereClausulaInNumerosStoresTheWholeListAsOneByOneInsertsWould) {
    // The list goes in one by one under key 5 and in a single call under key 6, and both must read
    // back the same. The 42 given twice stays twice, 0.1 shows the 17 digits of its double value,
    // and an empty list adds no row for key 7.
    const QList<double> numeros{42, 2.5, 0.1, -3, 1e20, 12345678901234.0, 42};
    for (double numero : numeros) InsereClausulaIn(5, numero);
    InsereClausulaInNumeros(6, numeros);
    InsereClausulaInNumeros(7, {});
    const auto lista = [](int chave) {
        return scalar("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM kavro.clausula_in WHERE chave = :c",
                      {{"c", chave}})
            .toString();
    };
    EXPECT_EQ(lista(6), "-3,0.10000000000000001,2.5,42,42,12345678901234,100000000000000000000");
    EXPECT_EQ(lista(6), lista(5));
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 7").toInt(), 0);
    // Rows from both ways of writing fill numero and leave the other two value columns null.
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE numero IS NULL OR data IS NOT NULL "
                     "OR caracter IS NOT NULL").toInt(), 0);
}

TEST_F(DatabaseProceduresTest, InsereClausulaInNumerosRefusesANumberThatIsNotFiniteAndWritesNothing) {
    // The bad number stands in the middle, so the count of zero below shows that the 10 before it
    // was not written either.
    for (double invalido : {qQNaN(), qInf(), -qInf()})
        EXPECT_THROW(InsereClausulaInNumeros(1, {10, invalido, 20}), AppError);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in").toInt(), 0);
}

TEST_F(DatabaseProceduresTest, LimpaClausulaInDeletesOnlyThatList) {
    InsereClausulaIn(1, 10);
    InsereClausulaIn(2, 20);
    LimpaClausulaIn(1);
    EXPECT_EQ(scalar("SELECT string_agg(chave::text, ',') FROM kavro.clausula_in").toString(), "2");
}

TEST_F(DatabaseProceduresTest, BuscaValorBindsTheKeyAndRefusesNonIdentifiers) {
    exec("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, uf) VALUES (72, 'Empresa 72', 'SC') "
         "ON CONFLICT DO NOTHING");
    EXPECT_EQ(BuscaValor("KAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 72).toString(), "Empresa 72");
    // The key may be a number or its text: 72 and "72" find the same row.
    EXPECT_EQ(BuscaValor("KAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'SC'", "72").toString(),
              "Empresa 72");
    // The extra condition applies together with the key, so the right code with the wrong UF finds
    // nothing. No match gives a null value, not an error.
    EXPECT_TRUE(BuscaValor("KAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'PR'", 72).isNull());
    EXPECT_TRUE(BuscaValor("KAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 123456).isNull());
    // SQL cannot bind table and column names as parameters, so they become part of the statement
    // and have to be plain identifiers.
    EXPECT_THROW(BuscaValor("KAVRO_FIS.EMPRESA e; --", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 72), AppError);
    EXPECT_THROW(BuscaValor("KAVRO_FIS.EMPRESA", "1 FROM x", "CODIGO_EMPRESA", "", 72), AppError);
}

TEST_F(DatabaseProceduresTest, LeConfiguracaoReadsTheSingleRowOrNull) {
    exec("DELETE FROM kavro.config_kavro");
    EXPECT_TRUE(LeConfiguracao("CODIGO_PAIS_EMPRESA").isNull());
    exec("INSERT INTO kavro.config_kavro (codigo_pais_empresa) VALUES (1058)");
    EXPECT_EQ(LeConfiguracao("CODIGO_PAIS_EMPRESA").toInt(), 1058);
    // The column name is held to the same rule as in BuscaValor.
    EXPECT_THROW(LeConfiguracao("codigo_pais_empresa FROM pg_roles --"), AppError);
}
