// The demo's ApisulLog company through the shown operation panel against the demo's
// risk-management simulator, on a database loaded with every demo file: the first load list's
// SMP is registered, looked up and cancelled; the second one's is refused by the service.
#include "monitoring/core/LinhasLog.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorApisul.h"
#include "support/DatabaseTest.h"
#include "support/DemoFiles.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;
using kavro::test::DatabaseTest;
using kavro::test::ScriptedDialogs;
using kavro::test::monitoramento::LinhaTela;

// Clicks the panel's buttons as a user would and compares what each click leaves in the load
// list's row, the screen's coloured lines, the integration log and the simulator itself. The demo
// data is loaded once for the suite, while the environment, the clock and the simulator are
// prepared before each test opens its screen. The steps of the first test build on one another:
// the look-up and the cancellation need the SMP that the sending stored.
class DemoApisulPainel : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        kavro::test::loadDemoFiles(kavro::test::demoSqlFiles());
    }
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(configuracao.isValid());
        qputenv("XDG_CONFIG_HOME", configuracao.path().toUtf8());
        qputenv("KAVRO_APISUL_URL", QByteArray::fromStdString(servidor.base()));
        // The scripted clock stands in the same year that the simulator is given below; change
        // both together.
        dialogos.setLocalNow(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
        simulador.instala(servidor);
    }
    void TearDown() override {
        qunsetenv("KAVRO_APISUL_URL");
        qunsetenv("XDG_CONFIG_HOME");
        DatabaseTest::TearDown();
    }
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> telaMostrada(int romaneio) {
        auto tela = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
        // Company and load list are set before show(), so the screen opens already knowing its
        // trip.
        tela->vCodigoEmpresa = 6;
        tela->vSequencialRomaneio = romaneio;
        tela->show();
        return tela;
    }
    static QString smp(int romaneio) {
        // Both columns need COALESCE, since in SQL a NULL operand makes the whole concatenation
        // NULL. A load list without an SMP reads "0 -".
        return scalar(QString("SELECT COALESCE(status_monitoramento, 0) || ' ' || COALESCE(id_integracao_apisul, '-') "
                              "FROM kavro_ven.romaneio WHERE sequencial_romaneio = %1")
                          .arg(romaneio))
            .toString();
    }
    static QStringList registros(int romaneio) {
        QStringList r;
        // Ordered by id, so that the tests can compare the sequence of operations and not only
        // their set.
        kavro::platform::Query q(QString("SELECT identificador || ' | ' || situacao FROM kavro_mat.integracao_log "
                                         "WHERE chave = '%1' ORDER BY id_integracao_log")
                                     .arg(romaneio));
        q.exec();
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    static QStringList textos(const TF_IntegracaoMonitoramentoViagens& tela) {
        QStringList t;
        // Text and colour are joined so that one comparison checks both.
        for (const LinhaTela& l : kavro::test::monitoramento::linhasDoLog(*tela.memoRetorno))
            t << l.texto + " [" + l.cor + "]";
        return t;
    }

    QTemporaryDir configuracao;
    ScriptedDialogs dialogos;
    // Declared before the server and so destroyed after it, which is why TearDown has no handler
    // to remove.
    kavro::simulator::SimuladorApisul simulador{[] {
        auto c = kavro::simulator::configuracaoApisulDemonstracao();
        c.ano = 2026;
        return c;
    }()};
    kavro::simulator::ServidorFalso servidor;
};

const QString kVerde = kavro::monitoring::corVerde().name();
const QString kPreto = kavro::monitoring::corPreta().name();
const QString kVermelho = kavro::monitoring::corVermelha().name();
const QString kAzul = kavro::monitoring::corAzul().name();

TEST_F(DemoApisulPainel, OPrimeiroRomaneioEnviaConsultaECancelaOSmp) {
    auto tela = telaMostrada(9107);
    ASSERT_TRUE(tela->pnlOperacoes->isVisible());
    ASSERT_EQ(smp(9107), "0 -");

    tela->btn_Envia->click();
    const QString enviado = smp(9107);
    ASSERT_TRUE(enviado.startsWith("7 ")) << enviado.toStdString() << "\n" << textos(*tela).join('\n').toStdString();
    // Skips the "7 " in front: "7 15/2026" would leave "15/2026". It is kept because the
    // cancellation clears the column, and it is split at the slash further down to ask the
    // simulator.
    const QString numeroAno = enviado.mid(2);
    EXPECT_TRUE(textos(*tela).contains("SMP Inserido [" + kVerde + "]")) << textos(*tela).join('\n').toStdString();

    tela->btnCorrige->click();
    // The look-up reports the status without changing the row.
    EXPECT_EQ(smp(9107), enviado);
    EXPECT_EQ(textos(*tela).mid(textos(*tela).size() - 1), QStringList{"Aprovada [" + kVerde + "]"});

    // The answer is queued before the click, because the confirmation is asked while the click is
    // being handled.
    dialogos.answerNext(kavro::platform::ButtonYes);
    tela->btnCancela->click();
    EXPECT_EQ(smp(9107), "0 -");
    EXPECT_EQ(textos(*tela).last(), "Cancelamento SMP Concluído [" + kVerde + "]");
    // Asked of the simulator directly: the cleared row alone would not show that the cancellation
    // reached the service.
    EXPECT_EQ(simulador.statusDaSmp(numeroAno.section('/', 0, 0).toInt(), numeroAno.section('/', 1).toInt()),
              "Cancelada");

    // Freed: a new look-up has no SMP to ask about.
    tela->btnCorrige->click();
    EXPECT_EQ(textos(*tela).last(), "Romaneio não possui SMP, necessita ser enviado [" + kAzul + "]");

    // Three rows for four clicks: the last look-up had no SMP to send and logged nothing.
    EXPECT_EQ(registros(9107), (QStringList{"InsereSMP INCLUSÃO | Integração Concluida",
                                            "BuscaSMP INCLUSÃO | Integração Concluida",
                                            "CancelamentoSMP INCLUSÃO | Integração Concluida"}));
}

TEST_F(DemoApisulPainel, OSegundoRomaneioERecusadoPeloServico) {
    auto tela = telaMostrada(9108);
    tela->btn_Envia->click();
    // The refusal leaves the row as a load list never sent.
    EXPECT_EQ(smp(9108), "0 -");
    const QStringList vistas = textos(*tela);
    // Stops here on another count, since the lines are then read by index.
    ASSERT_EQ(vistas.size(), 3) << vistas.join('\n').toStdString();
    EXPECT_EQ(vistas[1], "Enviando Romaneio:9108 [" + kPreto + "]");
    EXPECT_EQ(vistas[2], "Código: 312 - Mensagem: Veículo APL7D93 com checklist de gerenciamento de risco vencido [" +
                             kVermelho + "]");
    // A refused sending is still logged, as pending and not as completed.
    EXPECT_EQ(registros(9108), QStringList{"InsereSMP INCLUSÃO | Integração Pendente (Cliente)"});
}

}  // namespace
