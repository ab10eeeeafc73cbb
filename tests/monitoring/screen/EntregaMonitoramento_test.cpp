// The hand-over: a fresh monitoring screen, the caller's fields, the header and panel hidden,
// a modeless showing, the action, then hidden and shown modally, and always released.
#include "monitoring/core/FixtureMonitoramento.h"
#include "support/QStringPrinter.h"

#include "monitoring/screen/EntregaMonitoramento.h"
#include "platform/DataSet.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <stdexcept>


using namespace kavro;
using namespace kavro::test;
using namespace kavro::test::monitoramento;
using monitoring::EntregaMonitoramento;
using monitoring::TF_IntegracaoMonitoramentoViagens;

namespace {

// Records the showing and hiding of the monitoring screen, in order, among the other steps.
class Passos : public QObject {
public:
    // Filtering on the application object sees the events of every widget, so recording can begin
    // before the screen exists.
    Passos() { qApp->installEventFilter(this); }
    ~Passos() override { qApp->removeEventFilter(this); }
    QStringList lista;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        // The screen is matched by object name because its address is not known until the action
        // receives it.
        if (alvo->objectName() == "F_IntegracaoMonitoramentoViagens" && alvo->isWidgetType()) {
            if (evento->type() == QEvent::Show) lista << "mostra";
            if (evento->type() == QEvent::Hide) lista << "esconde";
        }
        // False lets the event go on to its target; true would swallow the very showing or hiding
        // being recorded.
        return false;
    }
};

class Entrega : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        configuraRavex();
        veiculos.setObjectName("qryVeiculos");
        parametros.setObjectName("Q_Parametros");
    }
    // Hands over only addresses of fixture members, so they must outlive the call that uses them.
    EntregaMonitoramento entrega() {
        return {.dono = &dono, .codigoEmpresa = 4, .sequencialPedido = 815, .parametrosRoteirizacao = &parametros,
                .qryVeiculos = &veiculos};
    }
    // What the action sees of the screen it was given.
    void observa(TF_IntegracaoMonitoramentoViagens& tela) {
        passos.lista << "acao";
        telaVista = &tela;
        // QObject emits this signal from its base destructor, after the widget part has hidden
        // itself, so "esconde" comes before "liberada" even when the screen dies while shown. The
        // lambda writes to the fixture, so the screen must be gone before the fixture is.
        QObject::connect(&tela, &QObject::destroyed, [this] { passos.lista << "liberada"; });
        EXPECT_EQ(monitoring::F_IntegracaoMonitoramentoViagens, &tela);
        EXPECT_EQ(tela.parentWidget(), &dono);
        EXPECT_EQ(tela.vCodigoEmpresa, 4);
        EXPECT_EQ(tela.vSequencialPedido, 815);
        EXPECT_EQ(tela.parametrosRoteirizacao, &parametros);
        EXPECT_EQ(tela.qryVeiculos, &veiculos);
        EXPECT_TRUE(tela.pnlRomaneio->isHidden());
        EXPECT_TRUE(tela.pnlOperacoes->isHidden());
        // isHidden() reports the panel's own hidden state, whatever its parents do, so this tells
        // the panels hidden on purpose from the one left alone.
        EXPECT_FALSE(tela.pnlProgresso->isHidden());
        EXPECT_TRUE(tela.isVisible());
        EXPECT_FALSE(tela.isModal());
        // The showing read the company's parameters.
        EXPECT_EQ(tela.vIdApi, 1);
        EXPECT_EQ(tela.windowTitle(), "Integração Monioramento de Viagem - Ravex");
    }

    QWidget dono;
    platform::DataSet veiculos;
    platform::DataSet parametros;
    Passos passos;
    // Turns null by itself when the screen is destroyed, so it can be tested after the call
    // without touching freed memory.
    QPointer<TF_IntegracaoMonitoramentoViagens> telaVista;
};

TEST_F(Entrega, RunsTheActionOnAFreshScreenThenShowsItModallyAndReleasesIt) {
    bool escondidaNoModal = false;
    dialogos->onModal([&](QDialog& d) {
        passos.lista << "modal";
        // Qt applies a change of modality only at the next showing, so the screen has to be hidden
        // by the time it is run modally.
        escondidaNoModal = !d.isVisible();
        return int(QDialog::Rejected);
    });
    monitoring::executaNaTelaMonitoramento(entrega(), [&](TF_IntegracaoMonitoramentoViagens& tela) {
        observa(tela);
        tela.exibirLog("linha da ação", monitoring::corPreta());
    });
    // One "mostra" and one "esconde" only: the handler meets the screen still hidden and answers
    // without showing it, so its release has nothing left to hide.
    EXPECT_EQ(passos.lista, QStringList({"mostra", "acao", "esconde", "modal", "liberada"}));
    EXPECT_TRUE(escondidaNoModal);
    EXPECT_EQ(dialogos->modalShown(), QStringList{"F_IntegracaoMonitoramentoViagens"});
    EXPECT_TRUE(telaVista.isNull());
    EXPECT_EQ(monitoring::F_IntegracaoMonitoramentoViagens, nullptr);
    // The owner outlives the call, so a screen merely closed would still be found among its
    // children.
    EXPECT_TRUE(dono.findChildren<TF_IntegracaoMonitoramentoViagens*>().isEmpty());
}

TEST_F(Entrega, AnActionThatRaisesStillReleasesTheScreenAndTheErrorGoesOn) {
    // Passes only if the AppError thrown inside the action leaves the call with its type intact.
    EXPECT_THROW(monitoring::executaNaTelaMonitoramento(entrega(),
                                                        [&](TF_IntegracaoMonitoramentoViagens& tela) {
                                                            observa(tela);
                                                            throw AppError("falha do banco");
                                                        }),
                 AppError);
    // Released while still shown: it disappears with its release, never shown modally.
    EXPECT_EQ(passos.lista, QStringList({"mostra", "acao", "esconde", "liberada"}));
    EXPECT_TRUE(dialogos->modalShown().isEmpty());
    EXPECT_TRUE(telaVista.isNull());
    // The global must be cleared on the error path too, or it would point at a destroyed screen.
    EXPECT_EQ(monitoring::F_IntegracaoMonitoramentoViagens, nullptr);
}

}  // namespace
