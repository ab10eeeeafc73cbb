// A double click on the shown panel's "Envia" (the second click 30 ms after the first) sends the
// Ravex billed trip once, wherever the second click lands: queued behind the send, delivered by
// the send's own repaints, or clicked while a reply is awaited. Only a click made after the send
// ended sends again. "Cancela" clicked twice asks and cancels once.
#include "monitoring/core/LeituraPainel.h"
#include "monitoring/ravex/ViagemFaturadaTeste.h"
#include "support/QStringPrinter.h"
#include "support/QueuedInput.h"

#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

// Runs its step once, when the panel is next disabled (an action starts) or enabled again (the
// action is ending: the step's input then waits behind it).
class NaMudancaDoPainel : public QObject {
public:
    NaMudancaDoPainel(QWidget& painel, bool habilitado, std::function<void()> passo)
        : m_painel(painel), m_habilitado(habilitado), m_passo(std::move(passo)) {
        m_painel.installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == &m_painel && evento->type() == QEvent::EnabledChange && m_passo &&
            m_painel.isEnabled() == m_habilitado) {
            auto passo = std::move(m_passo);
            m_passo = nullptr;
            passo();
        }
        return false;
    }

private:
    QWidget& m_painel;
    bool m_habilitado;
    std::function<void()> m_passo;
};

class CliqueDuploPainel : public FixtureViagemFaturada {
protected:
    void TearDown() override {
        tela.reset();
        FixtureViagemFaturada::TearDown();
    }

    // A trip not sent yet, the fake ready for one complete send, a new screen shown on it.
    void preparaEnvio() {
        tela.reset();
        servidor.limpa();
        apagaConfiguracao();
        configuraRecursosViagem();
        apagaViagem();
        criaViagem();
        respondeToken("tok-clique-duplo");
        respondeEnvioCompleto();
        tela = novaTela(4, 0);
        tela->vSequencialRomaneio = 600;
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }

    // How many sends ran: each one starts by authenticating.
    int envios() const {
        int n = 0;
        for (const LinhaTela& l : linhas(*tela)) n += l.texto == "Executando Autenticação";
        return n;
    }

    // Whatever is still queued is delivered.
    static void entregaOQueResta() {
        QTest::qWait(200);
        QCoreApplication::processEvents();
    }

    static std::vector<Chamada> umEnvio() {
        std::vector<Chamada> esperadas{{"POST", "/oauth/token"}};
        for (const Chamada& c : chamadasDoEnvioDaViagem(true)) esperadas.push_back(c);
        return esperadas;
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

TEST_F(CliqueDuploPainel, EnviaClicadoDuasVezesEnviaAViagemUmaVez) {
    struct Caso {
        const char* nome;
        // Arranges the second click once the first one's send has started.
        std::function<void()> segundoClique;
    };
    const Caso casos[] = {
        {"queued behind the send",
         [this] {
             auto* gancho = new NaMudancaDoPainel(*tela->pnlOperacoes, true, [this] { postClick(*tela->btn_Envia); });
             gancho->setParent(tela.get());
         }},
        {"delivered by the send's repaints",
         [this] {
             auto* gancho = new NaMudancaDoPainel(*tela->pnlOperacoes, false, [this] { postClick(*tela->btn_Envia); });
             gancho->setParent(tela.get());
         }},
        {"clicked while a reply is awaited",
         [this] {
             simulator::RespostaRoteirizada lenta;
             lenta.corpo = aceito(kIdViagem);
             lenta.atrasoMs = 400;
             servidor.limpa();
             respondeToken("tok-clique-duplo");
             servidor.responde("POST", "/viagens", lenta);
             responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
             responde("POST", "/viagens/V/900/entregas", 200, aceito("E-2"));
             respondeNotasEItens();
             QTimer::singleShot(150, tela.get(), [this] { clickNow(*tela->btn_Envia); });
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        preparaEnvio();
        c.segundoClique();
        clickNow(*tela->btn_Envia);
        entregaOQueResta();

        EXPECT_EQ(envios(), 1);
        EXPECT_EQ(chamadasRecebidas(servidor), umEnvio());
        EXPECT_EQ(logs().size(), 9u) << "one row per call of one send";
        EXPECT_EQ(idsGravados(), todosIntegrados());
        EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
    }
}

TEST_F(CliqueDuploPainel, UmCliqueDepoisDoEnvioEnviaDeNovo) {
    preparaEnvio();
    clickNow(*tela->btn_Envia);
    ASSERT_EQ(envios(), 1);
    // Everything is at Ravex now: the second send looks the trip up and finds it.
    servidor.limpa();
    responde("GET", "/viagens/identificador/600", 200, aceito(kIdViagem));
    postClick(*tela->btn_Envia);
    entregaOQueResta();
    EXPECT_EQ(envios(), 2);
    ASSERT_FALSE(servidor.recebidas().empty());
    EXPECT_EQ(chamadasRecebidas(servidor).front(), (Chamada{"GET", "/viagens/identificador/600"}));
}

TEST_F(CliqueDuploPainel, CancelaClicadoDuasVezesPerguntaECancelaUmaVez) {
    preparaEnvio();
    marcaTudoIntegrado();
    servidor.limpa();
    respondeToken("tok-clique-duplo");
    responde("PUT", "/viagens/V/900/cancelar", 200, R"({"success":true})");
    dialogos->answerNext(platform::ButtonYes);
    auto* gancho = new NaMudancaDoPainel(*tela->pnlOperacoes, true, [this] { postClick(*tela->btnCancela); });
    gancho->setParent(tela.get());
    clickNow(*tela->btnCancela);
    entregaOQueResta();

    EXPECT_EQ(dialogos->messages().size(), 1u);
    EXPECT_EQ(chamadasRecebidas(servidor),
              (std::vector<Chamada>{{"POST", "/oauth/token"}, {"PUT", std::string("/viagens/") + kViagemNaUrl + "/cancelar"}}));
    EXPECT_EQ(idsGravados(), nenhumIntegrado());
}

}  // namespace
}  // namespace kavro::test::monitoramento
