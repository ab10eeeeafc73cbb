// pkg_erro.mensagem_erro: the user-facing text of raw error messages, fed with the error texts
// the server and the driver really produce.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// Sends raw database error texts to pkg_erro.mensagem_erro and compares the answers with the
// Portuguese texts a user should see. The raw texts come either from statements made to fail on a
// live session or from literals, for wordings and codes that this server is not asked to produce.
// The fixture's traduz passes them all through its session, and rows inserted once for the suite
// give the failing statements something to collide with. Expected texts shared by several tests
// are the constants here; the others stand beside their cases.
const QString kDuplicada = "Registro já existe (chave duplicada).";
const QString kSemReferencia = "Registro referenciado não existe.";
const QString kDependentes = "Registro não pode ser excluído ou alterado: existem registros que dependem dele.";
const QString kConexao = "Conexão com o banco de dados perdida ou indisponível.";
const QString kSemPermissao = "Sem permissão para esta operação no banco de dados.";

class ErrorMessage : public ::testing::Test {
protected:
    QSqlDatabase s = app("mensagem");

    QString traduz(const QString& bruta) {
        QVariant v = scalar(s, "SELECT pkg_erro.mensagem_erro(?) mensagem", {bruta});
        // A null would become an empty QString below and look like an empty message, so it is
        // reported separately.
        EXPECT_FALSE(v.isNull());
        return v.toString();
    }

    static void SetUpTestSuite() {
        QSqlDatabase s = app("mensagem");
        // The company must exist before the parameter row that refers to it. Together they serve
        // three cases: a second company 1 is a duplicate, deleting company 1 meets a dependent
        // row, and company 99 has no parent.
        run(s, "INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA UM')");
        run(s, "INSERT INTO kavro_ven.parametros (codigo_empresa) VALUES (1)");
    }
};

struct RealError {
    const char* name;
    const char* sql;
    QString expected;
};

TEST_F(ErrorMessage, RealServerErrorsBecomeShortPortugueseTexts) {
    run(s, "CREATE TEMP TABLE regra (x integer CONSTRAINT x_positivo CHECK (x > 0))");
    const RealError cases[] = {
        {"unique", "INSERT INTO kavro_fis.empresa (codigo_empresa) VALUES (1)", kDuplicada},
        {"foreign key, missing parent", "INSERT INTO kavro_ven.parametros (codigo_empresa) VALUES (99)", kSemReferencia},
        {"foreign key, dependent rows", "DELETE FROM kavro_fis.empresa WHERE codigo_empresa = 1", kDependentes},
        {"not null", "INSERT INTO kavro_fis.empresa (razao_social) VALUES ('SEM CODIGO')",
         "Campo obrigatório não preenchido: CODIGO_EMPRESA."},
        {"check", "INSERT INTO regra VALUES (-1)", "Valor não permitido para o campo (regra X_POSITIVO)."},
        {"value too long", "INSERT INTO kavro_fis.empresa (codigo_empresa, uf) VALUES (2, 'SPX')",
         "Texto maior que o tamanho do campo (máximo de 2 caracteres)."},
        {"permission", "SELECT * FROM kavro.senha_role", kSemPermissao},
    };
    for (const RealError& c : cases) {
        // errorOf throws when the statement succeeds, so a case that stops failing ends the test
        // instead of translating an empty text.
        QString raw = errorOf(s, c.sql);
        EXPECT_EQ(traduz(raw), c.expected) << c.name << "\nraw: " << raw.toStdString();
    }
}

TEST_F(ErrorMessage, ServerTextWithoutTheDriverAdditionsIsRecognisedToo) {
    QSqlQuery q(s);
    ASSERT_FALSE(q.exec("INSERT INTO kavro_fis.empresa (codigo_empresa) VALUES (1)"));
    // databaseText() is the server's part alone, while the text() used by errorOf also carries the
    // driver's own words.
    EXPECT_EQ(traduz(q.lastError().databaseText()), kDuplicada);
    EXPECT_EQ(traduz("ERROR:  duplicate key value violates unique constraint \"empresa_pkey\""), kDuplicada);
}

TEST_F(ErrorMessage, LostConnectionIsRecognised) {
    QSqlDatabase doomed = app("mensagem_perdida");
    QVariant pid = scalar(doomed, "SELECT pg_backend_pid()");
    // Ending the server process from another session cuts the connection while doomed still counts
    // as open, so its next statement yields a real lost-connection error.
    run(owner(), "SELECT pg_terminate_backend(?::integer)", {pid});
    {
        QSqlQuery q(doomed);
        ASSERT_FALSE(q.exec("SELECT 1"));
        for (const QString& raw : {q.lastError().text(), q.lastError().databaseText().trimmed()})
            EXPECT_EQ(traduz(raw), kConexao) << raw.toStdString();
    }
    // This handle, like the query in the block above, must be gone before removeDatabase runs, or
    // Qt warns that the connection is still in use.
    doomed = QSqlDatabase();
    closeSession("mensagem_perdida");
}

TEST_F(ErrorMessage, PortugueseServerWordingIsRecognised) {
    struct Case { const char* raw; QString expected; };
    const Case cases[] = {
        {"ERRO:  duplicar valor da chave viola a restrição de unicidade \"empresa_pkey\"\n"
         "DETALHE:  Chave (codigo_empresa)=(1) já existe.", kDuplicada},
        {"ERRO:  inserção ou atualização em tabela \"parametros\" viola restrição de chave estrangeira "
         "\"fk_parametros_codigo_empresa\"", kSemReferencia},
        {"ERRO:  atualização ou exclusão em tabela \"empresa\" viola restrição de chave estrangeira "
         "\"fk_parametros_codigo_empresa\" em \"parametros\"", kDependentes},
        {"ERRO:  valor nulo na coluna \"uf\" da relação \"empresa\" viola a restrição de não-nulo",
         "Campo obrigatório não preenchido: UF."},
        {"ERRO:  valor é muito longo para tipo character varying(20)",
         "Texto maior que o tamanho do campo (máximo de 20 caracteres)."},
        {"ERRO:  permissão negada para tabela senha_role", kSemPermissao},
        {"servidor fechou a conexão inesperadamente", kConexao},
    };
    for (const Case& c : cases) EXPECT_EQ(traduz(c.raw), c.expected) << c.raw;
}

TEST_F(ErrorMessage, SqlStateAloneIdentifiesTheError) {
    // The wording names no known error, so the code in parentheses has to decide: 23505 is a
    // unique violation, and 57P01 below is a shutdown by the administrator.
    EXPECT_EQ(traduz("ERROR:  mensagem em outra língua\n(23505) QPSQL: Unable to create query"), kDuplicada);
    EXPECT_EQ(traduz("FATAL:  xyz\n(57P01) QPSQL: Unable to create query"), kConexao);
}

TEST_F(ErrorMessage, OtherServerErrorsLoseOnlyPrefixAndDetailLines) {
    struct Case { const char* sql; QString expected; };
    const Case cases[] = {
        {"SELECT 1 / 0", "division by zero"},
        {"DO $$ BEGIN RAISE EXCEPTION 'Falha própria da rotina' USING DETAIL = 'um detalhe', HINT = 'uma dica'; END $$",
         "Falha própria da rotina"},
        {"SELECT nextval('kavro_ven.sq_nao_existe')", "relation \"kavro_ven.sq_nao_existe\" does not exist"},
    };
    for (const Case& c : cases) {
        QString raw = errorOf(s, c.sql);
        EXPECT_EQ(traduz(raw), c.expected) << raw.toStdString();
    }
}

TEST_F(ErrorMessage, MessagesOfThePlugInComeBackUnchanged) {
    // These texts carry neither a server prefix nor a code, so even the one with two lines must
    // not be cut, nor the English one translated.
    for (const QString& m : {QString("Tipo de dado inválido!"), QString("Sequence KAVRO_VEN.SQ_X não existe!"),
                             QString("Primeira linha\nSegunda linha"), QString("Connection refused")})
        EXPECT_EQ(traduz(m), m);
}

TEST_F(ErrorMessage, EmptyOrNullGivesAGenericText) {
    EXPECT_EQ(scalar(s, "SELECT pkg_erro.mensagem_erro(NULL)").toString(), "Erro sem descrição.");
    EXPECT_EQ(traduz(""), "Erro sem descrição.");
}

}  // namespace
