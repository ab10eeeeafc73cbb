// The time-out of the monitoring calls is the installation's web-service setting, read at each
// call (30 seconds when unset): a REST operation and a token request to a service that takes the
// connection and never answers end at the limit the setting names, and their red line says so.
#include "monitoring/core/FixtureMonitoramento.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace kavro;
using namespace kavro::monitoring;
using namespace kavro::test::monitoramento;

namespace {

class TempoLimiteConfiguradoTest : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        ASSERT_TRUE(pastaConfiguracao.isValid());
        // A private folder keeps any setting file of the machine out.
        qputenv("XDG_CONFIG_HOME", pastaConfiguracao.path().toUtf8());
        qunsetenv("KAVRO_WS_TIMEOUT_MS");
        // No time-out of the tests' own: the calls read the setting.
        defineTempoLimiteMs(0);
    }
    void TearDown() override {
        qunsetenv("KAVRO_WS_TIMEOUT_MS");
        qunsetenv("XDG_CONFIG_HOME");
        FixtureMonitoramento::TearDown();
    }

    // The setting file "ws_timeout_ms" (removed when `valor` is empty).
    void defineArquivo(const QByteArray& valor) {
        QDir(pastaConfiguracao.path()).mkpath("kavro");
        QFile arquivo(pastaConfiguracao.path() + "/kavro/ws_timeout_ms");
        if (valor.isEmpty()) {
            arquivo.remove();
            return;
        }
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(valor + "\n");
    }
    static void defineVariavel(const QByteArray& valor) {
        if (valor.isEmpty()) qunsetenv("KAVRO_WS_TIMEOUT_MS");
        else qputenv("KAVRO_WS_TIMEOUT_MS", valor);
    }

    QTemporaryDir pastaConfiguracao;
};

TEST_F(TempoLimiteConfiguradoTest, EveryCallReadsTheSettingUnlessATestSetItsOwn) {
    struct Caso {
        const char* nome;
        QByteArray variavel;
        QByteArray arquivo;
        int doTeste;  // defineTempoLimiteMs (0: none)
        int esperado;
    };
    const Caso casos[] = {
        {"nada definido", "", "", 0, 30000},
        {"variável", "5000", "", 0, 5000},
        {"outra variável na chamada seguinte", "25000", "", 0, 25000},
        {"arquivo", "", "1250", 0, 1250},
        {"variável antes do arquivo", "700", "1250", 0, 700},
        {"valor que não é um tempo", "abc", "", 0, 30000},
        {"o do teste antes da configuração", "5000", "", 300, 300},
        {"zero devolve a configuração", "5000", "", 0, 5000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        defineVariavel(c.variavel);
        defineArquivo(c.arquivo);
        defineTempoLimiteMs(c.doTeste);
        EXPECT_EQ(tempoLimiteMs(), c.esperado);
    }
}

// The service takes the call and never answers: the call ends at the configured limit, not at the
// 30 seconds of the default, and the red line states that limit.
TEST_F(TempoLimiteConfiguradoTest, ASilentServiceEndsTheCallAtTheConfiguredLimit) {
    enum class Chamada { Operacao, Token };
    struct Caso {
        const char* nome;
        Chamada chamada;
        QByteArray variavel;
        QByteArray arquivo;
        QString segundos;
    };
    const Caso casos[] = {
        {"operação, variável", Chamada::Operacao, "300", "", "0,3 segundos"},
        {"operação, arquivo", Chamada::Operacao, "", "1250", "1,25 segundos"},
        {"token, variável", Chamada::Token, "1000", "", "1 segundo"},
        {"token, arquivo", Chamada::Token, "", "400", "0,4 segundos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        apagaConfiguracao();
        defineVariavel(c.variavel);
        defineArquivo(c.arquivo);
        ServicoMudo mudo;
        ASSERT_TRUE(mudo.ouvindo());
        // A stored token ten minutes old is reused without a request; one of yesterday is not.
        const int idadeToken = c.chamada == Chamada::Token ? -24 * 3600 : -600;
        criaApi({.id = 1, .token = kTokenGuardado, .url = mudo.base()});
        criaRecurso({.id = 1, .api = 1, .nome = "Authenticate", .caminho = "/oauth/token",
                     .ponteiro = textoData(agora().addSecs(idadeToken))});
        criaRecurso({.id = 2, .api = 1, .nome = "enviarTeste", .caminho = "/teste", .ponteiro = {}});
        configuraEmpresa({});
        auto contexto = novoContexto();
        contexto->CarregaParametros();

        const QString semResposta = "Tempo limite de " + c.segundos + " esgotado sem resposta de " + mudo.base() + ".";
        QElapsedTimer relogio;
        relogio.start();
        QString linhaEsperada;
        if (c.chamada == Chamada::Token) {
            EXPECT_FALSE(contexto->Autenticacao(1, "Authenticate"));
            linhaEsperada = "Erro ao executar " + semResposta;
        } else {
            ASSERT_TRUE(contexto->Autenticacao(1, "Authenticate"));
            Operacao op;
            op.recursoProprio = "enviarTeste";
            op.corpo["nome"] = "Cliente Um";
            op.identificadorFalha = "Envio de Teste Pendente";
            op.linhaFalha = [](const QString& r) { return "Atenção! Falha no Envio do Teste - " + r; };
            op.falhaAborta = false;
            op.aoConcluir = [](const RespostaRest&) { ADD_FAILURE() << "uma resposta chegou"; };
            EXPECT_FALSE(executaOperacao(*contexto, 1, "enviarTeste", op));
            linhaEsperada = "Atenção! Falha no Envio do Teste - " + semResposta;
        }
        // A generous bound: far from the 30 seconds an unread setting would wait.
        EXPECT_LT(relogio.elapsed(), 15000);
        EXPECT_TRUE(mudo.procurado());
        ASSERT_FALSE(linhas(*contexto).empty());
        EXPECT_EQ(linhas(*contexto).back(), (LinhaTela{linhaEsperada, corVermelha().name(), true}));
        EXPECT_EQ(contexto->vStatusCode, 0);
    }
}

}  // namespace
