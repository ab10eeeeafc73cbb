// The Pathfind trip through the shown operation panel, as a user runs it: "Envia" confirms the
// loading and asks for the release, "Resolve" reads the release, "Cancela" (confirmed) reverts
// it; the requests as the fake saw them, the lines, the load list's status and the log rows.
#include "monitoring/pathfind/FixturePathfind.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

// Stored by the authentication, so not one of the secrets the server-log scan looks for; the
// tests check it never shows on screen or in a log row.
const QString kToken = "tok-painel-pathfind-90c1";
const std::string kRota = "/rotas/RT-9";

struct ChamadaPathfind {
    std::string metodo;
    std::string caminho;
    std::string corpo;
    bool operator==(const ChamadaPathfind&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ChamadaPathfind& c) {
    return os << c.metodo << ' ' << c.caminho << ' ' << c.corpo;
}

class PainelViagemPathfind : public FixturePathfind {
protected:
    void SetUp() override {
        FixturePathfind::SetUp();
        configuraPathfind();
        asOwner("DELETE FROM kavro_ven.pedido WHERE sequencial_pedido BETWEEN 9100 AND 9199");
        asOwner("DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 510");
        asOwner("DELETE FROM kavro_fro.equipamento WHERE codigo_equipamento = 651");
        asOwner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa) VALUES (651, 'DEF4G56')");
        responde("POST", "/oauth/token", 200, QString(R"({"token":"%1"})").arg(kToken).toStdString());
    }
    void TearDown() override {
        tela.reset();
        FixturePathfind::TearDown();
    }

    // Load list 510: two orders of route RT-9 at points P1 and P2; `rotaSegundo` is the second
    // order's route id.
    void criaRomaneio(int status, const QString& rotaSegundo = "'RT-9'") {
        asOwner(QString("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo, "
                        "placa_veiculo, status_monitoramento) VALUES (510, 4, 651, 'DEF4G56', %1)")
                    .arg(status));
        asOwner(QString("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, "
                        "rota_monitoramento_id, rota_monitoramento_poi) VALUES (9101, 4, 510, 'RT-9', 'P1'), "
                        "(9102, 4, 510, %1, 'P2')")
                    .arg(rotaSegundo));
        tela = novaTela(4, 0);
        tela->vSequencialRomaneio = 510;
        tela->show();
    }
    static int status() {
        return scalar("SELECT status_monitoramento FROM kavro_ven.romaneio WHERE sequencial_romaneio = 510").toInt();
    }
    // The trip's requests in order, the token's left out.
    std::vector<ChamadaPathfind> chamadas() const {
        std::vector<ChamadaPathfind> c;
        for (const auto& r : servidor.recebidas())
            if (r.caminho != "/oauth/token") c.push_back({r.metodo, r.caminho, r.corpo});
        return c;
    }
    std::vector<std::string> autorizacoes() const {
        std::vector<std::string> a;
        for (const auto& r : servidor.recebidas())
            if (r.caminho != "/oauth/token") a.push_back(r.cabecalhos.count("authorization") ? r.cabecalhos.at("authorization") : "");
        return a;
    }
    void semTokenVisivel() {
        for (const QString& texto : textosVisiveis(*tela)) EXPECT_FALSE(texto.contains(kToken)) << texto.toStdString();
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

const QString kLinhaLiberada = "Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi "
                               "Liberada pelo sistema de monitoramento";

TEST_F(PainelViagemPathfind, EnviaResolveECancelaMovemAViagem) {
    criaRomaneio(0);
    ASSERT_TRUE(tela->pnlOperacoes->isVisible());
    EXPECT_EQ(tela->vIdApi, 1);

    responde("POST", "/carregamento", 200, R"({"ok":true})");
    responde("POST", kRota + "/liberacao", 202, R"({"id":"L9"})");
    tela->btn_Envia->click();
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(chamadas(), (std::vector<ChamadaPathfind>{{"POST", "/carregamento", R"([{"idRoute":"RT-9","pois":["P1","P2"]}])"},
                                                {"POST", kRota + "/liberacao", "{}"}}));
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Executando Autenticação", preto(), false},
                                                     {"Integração Monitoramento de Viagens..", preto(), false},
                                                     {"Enviando Carregamento dos Pedidos", preto(), false},
                                                     {"Carregamento de Pedidos confirmado", verde(), true},
                                                     {"Enviando Liberação de Viagem", preto(), false},
                                                     {kLinhaLiberada, monitoring::corDestaque().name(), true}}));

    servidor.limpa();
    responde("POST", "/oauth/token", 200, QString(R"({"token":"%1"})").arg(kToken).toStdString());
    responde("GET", kRota + "/situacao", 200, R"({"status":"DONE"})");
    tela->btnCorrige->click();
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(chamadas(), (std::vector<ChamadaPathfind>{{"GET", kRota + "/situacao", ""}}));
    EXPECT_EQ(linhas(*tela).back(), (LinhaTela{"Processo de Liberação de Viagem Concluído", verde(), true}));

    servidor.limpa();
    responde("POST", "/oauth/token", 200, QString(R"({"token":"%1"})").arg(kToken).toStdString());
    responde("POST", kRota + "/reverter", 200, R"({"status":"REVERTED"})");
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(chamadas(), (std::vector<ChamadaPathfind>{{"POST", kRota + "/reverter", "{}"}}));
    EXPECT_EQ(linhas(*tela).back(), (LinhaTela{"Liberação de Viagem Cancelada", verde(), true}));

    std::vector<std::pair<qint64, QString>> registros;
    for (const LogGravado& l : logs()) registros.push_back({l.idRecurso, l.identificador});
    const std::vector<std::pair<qint64, QString>> esperados{
        {31, "Confirmação de Careregamento Concluído INCLUSÃO"},
        {32, "Liberação de Viagem Concluído INCLUSÃO"},
        {34, "Processo de Liberação de Viagem Concluído INCLUSÃO"},
        {35, "Processo de Cancelamento da Liberação de Viagem Concluído INCLUSÃO"}};
    // The authentication's own rows come first; the trip's follow in order.
    ASSERT_GE(registros.size(), esperados.size());
    EXPECT_EQ(std::vector(registros.end() - esperados.size(), registros.end()), esperados);
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
    semTokenVisivel();
}

// The status is the one the validation read: a release asked for by this "Resolve" is read only
// by the next one.
TEST_F(PainelViagemPathfind, ResolveEmStatusUmLiberaENaoConsulta) {
    criaRomaneio(1);
    responde("POST", kRota + "/liberar", 202, "{}");
    tela->btnCorrige->click();
    EXPECT_EQ(chamadas(), (std::vector<ChamadaPathfind>{{"POST", kRota + "/liberar", "{}"}}));
    EXPECT_EQ(status(), 2);
}

// A refused validation ends "Envia" before the authentication: nothing goes out at all.
TEST_F(PainelViagemPathfind, EnviaRecusadoPelaValidacaoNaoAutenticaNemEnvia) {
    criaRomaneio(0, "NULL");
    tela->btn_Envia->click();
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(linhas(*tela).back(),
              (LinhaTela{"Atenção, pedido 9102 não possui id de monitoramento informado ", vermelho(), true}));
}

// A failure left by earlier work of the screen: "Cancela" runs without authenticating again and
// the revert goes out with the authorisation already on the client.
TEST_F(PainelViagemPathfind, CancelaComFalhaAnteriorUsaAAutorizacaoQueFicou) {
    criaRomaneio(2);
    responde("GET", kRota + "/situacao", 200, R"({"status":"DONE"})");
    tela->btnCorrige->click();  // authenticates and reads the release: status 3
    ASSERT_EQ(status(), 3);
    servidor.limpa();
    tela->vErro = true;
    responde("POST", kRota + "/reverter", 200, R"({"status":"REVERTED"})");
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    ASSERT_EQ(servidor.recebidas().size(), 1u);
    EXPECT_EQ(chamadas(), (std::vector<ChamadaPathfind>{{"POST", kRota + "/reverter", "{}"}}));
    EXPECT_EQ(autorizacoes(), (std::vector<std::string>{"Bearer " + kToken.toStdString()}));
    EXPECT_EQ(status(), 0);
}

// While an action waits for its reply the panel is disabled: a second press starts nothing.
TEST_F(PainelViagemPathfind, OPainelFicaDesabilitadoEnquantoAAcaoCorre) {
    criaRomaneio(0);
    responde("POST", "/carregamento", 200, R"({"ok":true})", 600);
    responde("POST", kRota + "/liberacao", 202, "{}");
    bool habilitadoDurante = true;
    QTimer::singleShot(150, tela.get(), [&] {
        habilitadoDurante = tela->pnlOperacoes->isEnabled();
        tela->btn_Envia->click();
        tela->btnCancela->click();
    });
    tela->btn_Envia->click();
    EXPECT_FALSE(habilitadoDurante);
    EXPECT_EQ(chamadas().size(), 2u);
    EXPECT_TRUE(dialogos->messages().empty());
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
    EXPECT_EQ(status(), 2);
}

}  // namespace
}  // namespace kavro::test::monitoramento
