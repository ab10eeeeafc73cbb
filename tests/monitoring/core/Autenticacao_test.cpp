// The authentication of the monitoring operations: stored token reuse, token requests of each
// layout, their log rows and pointer, and secrets kept out of every row and line.
#include "monitoring/core/FixtureMonitoramento.h"

#include "platform/Errors.h"

#include <QUrlQuery>

using namespace kavro;
using namespace kavro::monitoring;
using namespace kavro::test::monitoramento;

namespace {

// Authenticates contexts against the loopback fake and compares the result with the stored token,
// the pointer, the log rows and the screen lines. Each test first writes the API and company
// configuration, then creates a context, calls CarregaParametros and only then Autenticacao. Three
// outcomes are told apart: true with an authorization set up, false after a refused or missing
// reply, and SilentAbort when the configuration is incomplete or the context has already failed.
// The new token here differs from the stored kTokenGuardado, so a check can tell which of them was
// used.
const QString kTokenNovo = "tok-novo-autent-91c4";

class AutenticacaoTest : public FixtureMonitoramento {
protected:
    // The company row is written before the context loads its parameters, so the context works
    // with the layout asked for. Calling it again rewrites the company's layout, which lets one
    // test go through two layouts in turn.
    std::unique_ptr<ContextoGravado> contextoDoLayout(const QString& layout) {
        EmpresaTeste e;
        e.layout = layout;
        configuraEmpresa(e);
        auto contexto = novoContexto();
        contexto->CarregaParametros();
        return contexto;
    }
    // Checks each visible text against the password and both tokens, whichever of them the test
    // used, and prints the offending text on failure.
    void semSegredos(const ContextoGravado& contexto) {
        for (const QString& texto : textosVisiveis(contexto))
            for (const QString& segredo : {kSenhaApi, kTokenGuardado, kTokenNovo})
                EXPECT_FALSE(texto.contains(segredo)) << texto.toStdString();
    }
};

TEST_F(AutenticacaoTest, StoredTokenIsReusedFor120MinutesAfterThePointer) {
    // Token and pointer are QVariant so that a null column and an empty text can be tested as
    // separate cases.
    struct Caso {
        const char* nome;
        QVariant token;
        QVariant ponteiro;
        bool reutiliza;
    };
    // The limit is inclusive: 120 * 60 = 7200 seconds still reuses the token, 7260 does not. The
    // cases without a token have a pointer only one minute old, so the missing token alone forces
    // the request. 31 February cannot be read as a date and counts like a missing pointer.
    const Caso casos[] = {
        {"119 minutos", kTokenGuardado, textoData(agora().addSecs(-119 * 60)), true},
        {"120 minutos", kTokenGuardado, textoData(agora().addSecs(-120 * 60)), true},
        {"121 minutos", kTokenGuardado, textoData(agora().addSecs(-121 * 60)), false},
        {"token vazio", "", textoData(agora().addSecs(-60)), false},
        {"token nulo", QVariant(), textoData(agora().addSecs(-60)), false},
        {"ponteiro vazio", kTokenGuardado, "", false},
        {"ponteiro nulo", kTokenGuardado, QVariant(), false},
        {"ponteiro ilegível", kTokenGuardado, "31/02/2025 10:00:00", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The counts below are per case, so the previous case's configuration and recorded
        // requests have to go first.
        apagaConfiguracao();
        servidor.limpa();
        configuraRavex(c.token, c.ponteiro);
        // Set up for the reuse cases too: an unwanted request would then succeed and show up in
        // the counts and in the token compared.
        respondeToken(kTokenNovo);
        auto contexto = novoContexto();
        contexto->CarregaParametros();
        EXPECT_TRUE(contexto->Autenticacao(1, "Authenticate"));
        EXPECT_EQ(contexto->accessToken, c.reutiliza ? kTokenGuardado : kTokenNovo);
        EXPECT_EQ(servidor.recebidas().size(), c.reutiliza ? 0u : 1u);
        EXPECT_EQ(logs().size(), c.reutiliza ? 0u : 1u);
        // Reused or new, the token is sent the same way; only reutilizado tells the two apart.
        EXPECT_EQ(contexto->autorizacao.tipo, AutorizacaoCliente::Tipo::Portador);
        EXPECT_EQ(contexto->autorizacao.reutilizado, c.reutiliza);
        EXPECT_EQ(tokenGravado(1), c.reutiliza ? kTokenGuardado : kTokenNovo);
        EXPECT_EQ(textosLinhas(*contexto), QStringList{"Executando Autenticação"});
        EXPECT_FALSE(contexto->vErro);
    }
}

TEST_F(AutenticacaoTest, RavexPasswordGrantStoresTheTokenAndMovesThePointer) {
    // The pointer is far past the 120 minutes, so the stored token cannot be reused and a request
    // must go out.
    configuraRavex(kTokenGuardado, "01/01/2025 08:00:00");
    respondeToken(kTokenNovo, 400);  // the status plays no part: the reply carries the token
    auto contexto = novoContexto();
    contexto->CarregaParametros();
    // This number comes back as the key of the log row, "31", checked further down.
    contexto->vSequencialRomaneio = 31;
    ASSERT_TRUE(contexto->Autenticacao(1, "Authenticate"));
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].metodo, "POST");
    EXPECT_EQ(recebidas[0].caminhoDecodificado, "/oauth/token");
    EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "application/x-www-form-urlencoded");
    // The credentials travel in the form body alone, with no authorization header beside them.
    EXPECT_EQ(recebidas[0].cabecalhos.count("authorization"), 0u);
    const QUrlQuery form(QString::fromStdString(recebidas[0].corpo));
    // Full decoding compares the password in clear, even if some of its characters were escaped in
    // the form.
    EXPECT_EQ(form.queryItemValue("password", QUrl::FullyDecoded), kSenhaApi);
    EXPECT_EQ(form.queryItemValue("username", QUrl::FullyDecoded), "usuario.teste");
    EXPECT_EQ(form.queryItemValue("grant_type"), "password");
    EXPECT_EQ(tokenGravado(1), kTokenNovo);
    EXPECT_EQ(ponteiro(1), textoData(agora()));
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identificador, "Atualização Token INCLUSÃO");
    // The row shows an empty object in place of the form that was sent, because that form holds
    // the password.
    EXPECT_EQ(rows[0].jsonEnvio, "{}");
    EXPECT_EQ(rows[0].chave, "31");
    EXPECT_TRUE(rows[0].jsonRetorno.contains("access_token"));
    semSegredos(*contexto);
}

TEST_F(AutenticacaoTest, FailedTokenRequestIsReportedWithoutMovingThePointer) {
    struct Caso {
        const char* nome;
        int status;
        std::string corpo;
        int atrasoMs;
        QString linha;
    };
    // Only an object with access_token counts as success: the first case has a token under another
    // name, and the third has access_token inside a list. Both values must still be masked in the
    // line. The refused token is not among the secrets semSegredos looks for, so the exact line is
    // what checks it.
    const Caso casos[] = {
        {"401 sem token", 401, R"({"error":"invalid_grant","token":"tok-recusado-3c2"})", 0,
         R"(Erro ao executar {"error":"invalid_grant","token":"***"})"},
        {"200 sem JSON", 200, "aceito", 0, "Erro ao executar aceito"},
        {"lista", 200, R"([{"access_token":"x"}])", 0, R"(Erro ao executar [{"access_token":"***"}])"},
        // No reply: the line says what stopped the call.
        {"tempo esgotado", 200, R"({"access_token":"tarde"})", 1500,
         "Erro ao executar Tempo limite de 0,3 segundos esgotado sem resposta de " +
             QString::fromStdString(servidor.base()) + "."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the late reply meets the short time-out; the others have all the time they need.
        defineTempoLimiteMs(c.atrasoMs > 0 ? 300 : 10000);
        apagaConfiguracao();
        servidor.limpa();
        // Old enough to force a request, and a known value to compare with afterwards: a failure
        // must leave both pointer and stored token as they were.
        const QString ponteiroAntigo = "01/01/2025 08:00:00";
        configuraRavex(kTokenGuardado, ponteiroAntigo);
        responde("POST", "/oauth/token", c.status, c.corpo, c.atrasoMs);
        auto contexto = novoContexto();
        contexto->CarregaParametros();
        EXPECT_FALSE(contexto->Autenticacao(1, "Authenticate"));
        EXPECT_EQ(linhas(*contexto), (std::vector<LinhaTela>{{"Executando Autenticação", "#000000", false},
                                                             {c.linha, corVermelha().name(), true}}));
        EXPECT_TRUE(contexto->vErro);
        EXPECT_EQ(contexto->vIdentificador, "Validação Token Pendente");
        EXPECT_EQ(contexto->vRecurso, "Authenticate");
        // The late reply takes 1500 ms against a limit of 300 ms, so no status arrives and 0 is
        // kept, not the 200 prepared for it.
        EXPECT_EQ(contexto->vStatusCode, c.atrasoMs ? 0 : c.status);
        const auto rows = logs();
        ASSERT_EQ(rows.size(), 1u);
        // The row's identifier differs from the one left in the context, "Validação Token
        // Pendente".
        EXPECT_EQ(rows[0].identificador, "Atualização Token Falha INCLUSÃO");
        EXPECT_EQ(rows[0].situacao, "Integração Pendente (Falha)");
        EXPECT_EQ(rows[0].resolve, 1);
        EXPECT_EQ(ponteiro(1), ponteiroAntigo);
        EXPECT_EQ(tokenGravado(1), kTokenGuardado);
        semSegredos(*contexto);
        // The context stays failed: its next authentication ends at once.
        EXPECT_THROW(contexto->Autenticacao(1, "Authenticate"), SilentAbort);
    }
}

TEST_F(AutenticacaoTest, PathfindTokenRequestNeverLogsThePassword) {
    configuraRavex();
    auto contexto = contextoDoLayout("P");
    // This layout reads its token from "token", the name that did not count as a token in the
    // refused reply of the failure test.
    responde("POST", "/oauth/token", 200, QString(R"({"token":"%1"})").arg(kTokenNovo).toStdString());
    ASSERT_TRUE(contexto->Autenticacao(1, "Authenticate"));
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    // The password travels as "uuid". The whole body is compared as text, so the order of the
    // fields matters too.
    EXPECT_EQ(QString::fromStdString(recebidas[0].corpo),
              QString(R"({"operationCode":"OPERACAO-1","userCode":"usuario.teste","uuid":"%1"})").arg(kSenhaApi));
    EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "application/json");
    EXPECT_EQ(contexto->accessToken, kTokenNovo);
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    // The logged request equals the one sent except for the masked uuid; operation and user code
    // stay readable.
    EXPECT_EQ(rows[0].jsonEnvio, R"({"operationCode":"OPERACAO-1","userCode":"usuario.teste","uuid":"***"})");
    semSegredos(*contexto);
}

TEST_F(AutenticacaoTest, TrafegusUsesBasicAndApisulOnlyChecks) {
    configuraRavex();
    // Autenticacao looks for the resource by name on the API, and a missing one aborts, so the
    // "SMP" used below needs its own row.
    criaRecurso({.id = 5, .api = 1, .nome = "SMP", .caminho = "/smp", .ponteiro = {}});
    auto trafegus = contextoDoLayout("T");
    ASSERT_TRUE(trafegus->Autenticacao(1, "Authenticate"));
    EXPECT_EQ(trafegus->autorizacao.tipo, AutorizacaoCliente::Tipo::Basica);
    EXPECT_EQ(trafegus->autorizacao.usuario, "usuario.teste");
    // Every later call of the context carries it.
    responde("GET", "/oauth/token", 200, "{}");
    // The only call here meant to reach the server. It is sent directly so that the header
    // produced by the context's authorization can be inspected.
    enviaRequisicao(*trafegus, MetodoRest::Get, QString::fromStdString(servidor.base()) + "/oauth/token", "{}");
    auto apisul = contextoDoLayout("A");
    EXPECT_TRUE(apisul->Autenticacao(1, "SMP"));
    EXPECT_EQ(apisul->autorizacao.tipo, AutorizacaoCliente::Tipo::Nenhuma);
    const auto recebidas = servidor.recebidas();
    // One request in total, the GET above, so neither layout contacted the server to authenticate.
    ASSERT_EQ(recebidas.size(), 1u);
    // The expected header is "Basic " followed by the Base64 of user, colon and password.
    EXPECT_EQ(QByteArray::fromStdString(recebidas[0].cabecalhos.at("authorization")),
              "Basic " + ("usuario.teste:" + kSenhaApi).toUtf8().toBase64());
    EXPECT_TRUE(logs().empty());
}

TEST_F(AutenticacaoTest, MissingConfigurationWritesBothLinesAndAborts) {
    struct Caso {
        const char* nome;
        // Each case writes its own incomplete configuration; the lambdas capture the fixture
        // because the helpers are called on it.
        std::function<void()> prepara;
        QStringList linhas;
    };
    const QString credencial = "Atenção, recurso login não parametrizado no Console de Integração";
    const QString recurso = "Atenção, recurso Authenticate não parametrizado na API 1, verifique no console de Integração.";
    // Without the resource row both warnings appear, the credential one first. With the row
    // present and an empty password, only the credential warning is written.
    const Caso casos[] = {
        {"sem linha do recurso", [this] { criaApi({.id = 1}); }, {credencial, recurso}},
        {"senha vazia", [this] {
             criaApi({.id = 1, .senha = ""});
             criaRecurso({.id = 1, .api = 1, .nome = "Authenticate", .caminho = "/oauth/token", .ponteiro = {}});
         },
         {credencial}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        apagaConfiguracao();
        c.prepara();
        configuraEmpresa({});
        auto contexto = novoContexto();
        contexto->CarregaParametros();
        // Incomplete configuration throws, whereas a refused token request returns false, so
        // callers meet two kinds of failure.
        EXPECT_THROW(contexto->Autenticacao(1, "Authenticate"), SilentAbort);
        EXPECT_EQ(textosLinhas(*contexto), QStringList{"Executando Autenticação"} + c.linhas);
        // No HTTP reply is involved: 999 is set without any request having been sent.
        EXPECT_EQ(contexto->vStatusCode, 999);
        EXPECT_EQ(contexto->vRecurso, "Authenticate");
        EXPECT_TRUE(contexto->vErro);
    }
    // The loop never clears the fake's record, so this one check after it covers both cases.
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_TRUE(logs().empty());
}

}  // namespace
