// The demo's Visilog company against the demo's route simulator, as a user meets it: on a
// database loaded with the demo data and the Visilog settings pointed at the simulator serving
// db/demo/visilog/rotas.json, "&Processar Retorno" on company 2 imports the routes with a plate,
// names the carrier that owns a vehicle, and lists the route without plate, the unregistered
// plate and the cancelled order; the same routes asked again place nothing more.
#include "platform/DataSet.h"
#include "routing/import/ImportacaoRotas.h"
#include "routing/import/TF_ImportacaoVisilogRotas.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorVisilog.h"
#include "support/DatabaseTest.h"
#include "support/DemoFiles.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

using kavro::routing::TF_ImportacaoVisilogRotas;
using kavro::routing::TF_IntegracaoPedidosRoteirizacao;
using kavro::simulator::ServidorFalso;
using kavro::simulator::SimuladorVisilog;
using kavro::test::DatabaseTest;
using kavro::test::ScriptedDialogs;

const std::string kDemo = std::string(KAVRO_SOURCE_DIR) + "/db/demo/";

class DemoVisilogTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        kavro::test::loadDemoFiles({"10_demo.sql", "33_demo_visilog.sql"});
    }
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(config.isValid());
        simulador.instala(servidor);
        // What the run command does once the simulator has its port.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("KAVRO_VISILOG_URL", QByteArray::fromStdString(servidor.base()));
        qputenv("KAVRO_VISILOG_CONTA", "101");
        exec("SELECT pkg_kavro.set_empresa(2)");
    }
    void TearDown() override {
        servidor.trata(nullptr);
        for (const char* v : {"KAVRO_VISILOG_URL", "KAVRO_VISILOG_CONTA", "XDG_CONFIG_HOME"}) qunsetenv(v);
        DatabaseTest::TearDown();
    }

    // "&Processar Retorno" answered Yes; the import screen's rows when it is shown.
    QStringList processa(TF_IntegracaoPedidosRoteirizacao& tela) {
        QStringList listadas;
        dialogos.answerNext(kavro::platform::ButtonYes);
        dialogos.onModal([&listadas](QDialog& d) {
            if (auto* importacao = qobject_cast<TF_ImportacaoVisilogRotas*>(&d)) {
                const QAbstractItemModel* grade = importacao->cxGridPendentes->model();
                for (int r = 0; r < grade->rowCount(); ++r)
                    listadas << grade->index(r, 0).data().toString() + "|" + grade->index(r, 1).data().toString() + "|" +
                                    grade->index(r, 2).data().toString();
            }
            return int(QDialog::Accepted);
        });
        tela.B_ProcessarRetorno->click();
        return listadas;
    }

    QTemporaryDir config;
    ServidorFalso servidor;
    SimuladorVisilog simulador{kavro::simulator::leRotasVisilog(kDemo + "visilog/rotas.json")};
    ScriptedDialogs dialogos;
};

TEST_F(DemoVisilogTest, ProcessarRetornoImportaAsRotasDoSimulador) {
    TF_IntegracaoPedidosRoteirizacao tela;
    tela.show();
    ASSERT_EQ(tela.codigoEmpresa(), 2);
    ASSERT_EQ(tela.layoutExportacao(), 2);

    const QStringList listadas = processa(tela);
    EXPECT_EQ(dialogos.messageTexts().value(1), QString::fromUtf8(kavro::routing::kPedidosComInconsistencias));
    EXPECT_EQ(listadas, (QStringList{QString::fromUtf8("0||Placa não Cadastrada para a Rota: 502"),
                                     QString::fromUtf8("0|XYZ-9Z99|Veículo não cadastrado."),
                                     QString::fromUtf8("2207|XYZ-9Z99|O pedido está cancelado ou reprovado.")}));
    // Each load list: plate, vehicle, carrier, orders with their loading order.
    kavro::platform::Query q(
        "SELECT r.placa_veiculo || '/' || r.codigo_veiculo || '/' || coalesce(r.sequencial_transportadora::text, '-') || ' ' || "
        "(SELECT string_agg(p.sequencial_pedido || ':' || p.ordem_carregamento, ',' ORDER BY p.sequencial_pedido) "
        "FROM kavro_ven.pedido p WHERE p.sequencial_romaneio = r.sequencial_romaneio) "
        "FROM kavro_ven.romaneio r WHERE r.id_retorno_roteirizador = (SELECT max(id_retorno_roteirizador) "
        "FROM kavro_ven.retorno_roteirizador WHERE nome_arquivo = 'WSVisilog.txt') ORDER BY r.sequencial_romaneio");
    q.exec();
    QStringList romaneios;
    while (q.next()) romaneios << q.value(0).toString();
    EXPECT_EQ(romaneios, (QStringList{"RVT-4C27/2/33 2201:3,2202:2,2203:1", "XYZ-9Z99/0/- 2205:2", "BRA2E19/1/- 2206:1"}));
    EXPECT_EQ(servidor.recebidas().size(), 1u);

    // The same routes again: every order is on a load list now, so no load list is left.
    dialogos.clear();
    const QStringList deNovo = processa(tela);
    EXPECT_EQ(deNovo.size(), 8);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.romaneio WHERE id_retorno_roteirizador = (SELECT "
                     "max(id_retorno_roteirizador) FROM kavro_ven.retorno_roteirizador)")
                  .toInt(),
              0);
}

}  // namespace
