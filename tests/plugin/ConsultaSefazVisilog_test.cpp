// The registry check and the Visilog return in the library as the host loads it, each against a
// loopback fake of the outside service:
// - "&Gerar" with a ticked order whose category asks for the check and whose customer the
//   registry reports as not enabled: the check's screen lists it as blocked, the order is
//   unticked and left out of the export;
// - "&Processar Retorno" of a Visilog company: the routes of the period come from the route
//   service and are imported as a load list.
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorVisilog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QTemporaryDir>

namespace kavro::test {
namespace {

using namespace pedidos;

// The main screen with `empresa` chosen; nullptr when it did not show.
QWidget* escolheEmpresa(QWidget* tela, int empresa) {
    if (!tela) return nullptr;
    auto* combo = childNamed<QComboBox>(tela, "cmbEmpresa");
    const int indice = combo->findData(empresa);
    EXPECT_GE(indice, 0);
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
    return tela;
}

QStringList linhasDaGrade(QWidget& janela, const char* grade, int colunas) {
    QStringList linhas;
    auto* vista = childNamed<QAbstractItemView>(&janela, grade);
    if (!vista) return linhas;
    const QAbstractItemModel* m = vista->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList campos;
        for (int c = 0; c < colunas; ++c) campos << m->index(r, c).data().toString();
        linhas << campos.join('|');
    }
    return linhas;
}

class ConsultaSefazPluginTest : public PluginFixture {
protected:
    static void SetUpTestSuite() { criaCadastrosBase(); }

    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_TRUE(pasta.isValid());
        apagaPedidos();
        owner("DELETE FROM kavro_fin.ocorrencia_cliente; DELETE FROM kavro_fin.historico_bloqueio_cliente; "
              "DELETE FROM kavro.cache_cadastro; DELETE FROM kavro_nfe.parametros");
        owner(QString("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = %1 WHERE codigo_empresa = 1")
                  .arg(literal(pasta.path())));
        owner(QString("INSERT INTO kavro_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, "
                      "edoc_senha, mensageiro) VALUES (1, 'http://127.0.0.1', '%1', 'G1', 'edoc.teste', "
                      "'edoc-ficticia', 'M')")
                  .arg(servidor.porta()));
        // The host sets the session's company; the registry is asked with that company's parameters.
        exec("SELECT pkg_kavro.set_empresa(1)");
        const QString hoje = scalar("SELECT kavro.sysdate()").toDateTime().date().toString(Qt::ISODate);
        inserePedido({.id = 8301, .emissao = hoje, .cliente = 100, .categoria = 2});
        insereItem(8301, {.id = 8301, .produto = 2, .tipoUnidade = "U", .quantidade = 2, .valorUnitario = 5});
        // The registry: customer 100 (11.222.333/0001-81) is registered but not enabled.
        simulator::RespostaRoteirizada inativo;
        inativo.tipoConteudo = "application/xml";
        inativo.corpo = "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma "
                        "ocorrencia</xMotivo><UF>SP</UF><infCad><IE>200</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF>"
                        "<cSit>0</cSit><xNome>MERCADO BOM PRECO LTDA</xNome></infCad></infCons></retConsCad>";
        servidor.responde("GET", "/ManagerAPIWeb/nfe/conscad", inativo, true);
    }

    void TearDown() override {
        PluginFixture::TearDown();
        apagaPedidos();
        owner("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = NULL; DELETE FROM kavro_nfe.parametros");
    }

    QTemporaryDir pasta;
    simulator::ServidorFalso servidor;
};

TEST_F(ConsultaSefazPluginTest, ClienteBloqueadoNaSefazFicaForaDaExportacao) {
    QWidget* tela = escolheEmpresa(openMainScreen(), 1);
    ASSERT_NE(tela, nullptr);
    childNamed<QAbstractButton>(tela, "B_Localizar")->click();
    auto* grade = childNamed<QAbstractItemView>(tela, "cxGridPendentes");
    ASSERT_EQ(grade->model()->rowCount(), 1);
    grade->model()->setData(grade->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);

    // The check's screen works by itself once shown: the user reads its line when it is there.
    QStringList linhasConsulta;
    answers.thenWhen([](QWidget& janela) { return !linhasDaGrade(janela, "cxGridConsulta", 4).isEmpty(); },
                     [&](QWidget& janela) {
                         linhasConsulta = linhasDaGrade(janela, "cxGridConsulta", 4);
                         static_cast<QDialog&>(janela).reject();
                     });
    answers.press(QMessageBox::Yes);
    answers.press(QMessageBox::Ok);
    childNamed<QAbstractButton>(tela, "B_Gerar")->click();

    // Nothing is left ticked: the export writes nothing and says that no order is selected.
    ASSERT_EQ(answers.shown().size(), 3) << answers.shown().join("\n").toStdString();
    EXPECT_EQ(answers.shown()[0], "F_ConsultaClienteSefazMultiSelecao");
    EXPECT_EQ(answers.shown()[1],
              QString::fromUtf8("Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?"));
    EXPECT_EQ(answers.shown()[2],
              QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique."));
    EXPECT_EQ(linhasConsulta, QStringList{QString::fromUtf8("8301|     100-Silva|BLOQUEADO|SIM")});
    EXPECT_EQ(servidor.recebidas().size(), 1u) << "one registry query";
    EXPECT_EQ(scalar("SELECT situacao_sintegra FROM kavro_ven.pedido WHERE sequencial_pedido = 8301").toString(), "B");
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_fin.historico_bloqueio_cliente WHERE codigo_cliente = 100").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(), 0) << "nothing exported";
}

class VisilogPluginTest : public PluginFixture {
protected:
    static void SetUpTestSuite() {
        criaCadastrosBase();
        owner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa) "
              "VALUES (42, 'A', 'VIS 4B42') ON CONFLICT DO NOTHING");
    }

    void SetUp() override {
        PluginFixture::SetUp();
        owner("DELETE FROM kavro_ven.retorno_roteirizador_pedido; DELETE FROM kavro_ven.retorno_roteirizador_inconsis");
        apagaPedidos();
        owner("DELETE FROM kavro_ven.romaneio; DELETE FROM kavro_ven.retorno_roteirizador");
        // Company 2 plans its routes with Visilog (layout 2).
        owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 2, usuario_ws_visilog = 'roteiro.teste', "
              "senha_ws_visilog = 'visilog-ficticia' WHERE codigo_empresa = 2");
        inserePedido({.id = 8401, .empresa = 2});
        inserePedido({.id = 8402, .empresa = 2});
        simulador.instala(servidor);
        qputenv("KAVRO_VISILOG_URL", QByteArray::fromStdString(servidor.base()));
        qputenv("KAVRO_VISILOG_CONTA", "101");
    }

    void TearDown() override {
        PluginFixture::TearDown();
        qunsetenv("KAVRO_VISILOG_URL");
        qunsetenv("KAVRO_VISILOG_CONTA");
        owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 3, usuario_ws_visilog = NULL, "
              "senha_ws_visilog = NULL WHERE codigo_empresa = 2");
    }

    simulator::SimuladorVisilog simulador{
        R"([{"ROT_PLACA":"VIS4B42","ROT_CODROTA":"R-1","ROT_LISTPED":[)"
        R"({"PED_DOC":8401,"PED_ROTA_SEQ":1,"PED_ROTA":77},{"PED_DOC":8402,"PED_ROTA_SEQ":2,"PED_ROTA":77}]}])"};
    simulator::ServidorFalso servidor;
};

TEST_F(VisilogPluginTest, RotasDoServicoViramRomaneio) {
    QWidget* tela = escolheEmpresa(openMainScreen(), 2);
    ASSERT_NE(tela, nullptr);

    answers.press(QMessageBox::Yes);
    answers.press(QMessageBox::Ok);
    childNamed<QAbstractButton>(tela, "B_ProcessarRetorno")->click();

    ASSERT_EQ(answers.shown().size(), 2) << answers.shown().join("\n").toStdString();
    EXPECT_EQ(answers.shown()[0], "Deseja Confirmar o Processo de Retorno?");
    EXPECT_EQ(answers.shown()[1], "Arquivo importado com sucesso!");
    EXPECT_EQ(servidor.recebidas().size(), 1u);
    EXPECT_EQ(scalar("SELECT string_agg(p.sequencial_pedido || ':' || p.ordem_carregamento, ',' "
                     "ORDER BY p.sequencial_pedido) FROM kavro_ven.pedido p JOIN kavro_ven.romaneio r "
                     "ON r.sequencial_romaneio = p.sequencial_romaneio WHERE r.codigo_veiculo = 42")
                  .toString(),
              "8401:2,8402:1");
    auto* rotas = childNamed<QAbstractItemView>(tela, "cxGridRota");
    ASSERT_NE(rotas, nullptr);
    EXPECT_EQ(rotas->model()->rowCount(), 1) << "the route plans are searched again";
}

}  // namespace
}  // namespace kavro::test
