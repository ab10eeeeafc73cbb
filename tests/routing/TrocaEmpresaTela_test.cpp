// A user searches one company's orders, ticks some, then picks another company in "Empresa"
// without searching again: the old company's lists close (empty until the next search), and
// "&Gerar" on pending or sent orders, or undoing a route plan, takes nothing of the old company:
// no file is written for the new company and no order is recorded as sent.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/FixturePedidos.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace kavro::test {
namespace {

using routing::TF_IntegracaoPedidosRoteirizacao;

const QString kPerguntaGerar = "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";
const QString kPerguntaReenvio = "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?";
const QString kNenhumMarcado = "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.";

// Companies 1 (generic planner) and 2 (Pathfind), each exporting into a folder of its own; order
// 8001 of company 1 and 9001 of company 2, issued today; 8002 of company 1 sent earlier.
class TrocaEmpresaTelaTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() { pedidos::criaCadastrosBase(); }

    void SetUp() override {
        DatabaseTest::SetUp();
        pedidos::apagaPedidos();
        owner("DELETE FROM kavro_ven.retorno_roteirizador");
        ASSERT_TRUE(pasta1.isValid() && pasta2.isValid());
        for (auto [empresa, layout, pasta] : {std::tuple{1, 1, &pasta1}, std::tuple{2, 3, &pasta2}})
            owner(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1, caminho_gravacao_arquivo_exp = %2 "
                          "WHERE codigo_empresa = %3")
                      .arg(layout)
                      .arg(pedidos::literal(pasta->path()))
                      .arg(empresa));
        const QString hoje = pedidos::hojeServidor();
        for (auto [pedido, empresa] : {std::pair{8001, 1}, std::pair{8002, 1}, std::pair{9001, 2}}) {
            pedidos::inserePedido({.id = pedido, .empresa = empresa, .emissao = hoje});
            pedidos::insereItem(pedido, {.id = pedido, .quantidade = 2});
        }
        pedidos::insereIntegracao(8002, "E", "L", "ANTIGO.txt");
        exec("SELECT pkg_kavro.set_empresa(1)");
    }

    void TearDown() override {
        tela.reset();
        owner("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = NULL");
        DatabaseTest::TearDown();
    }

    TF_IntegracaoPedidosRoteirizacao& abre() {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        return *tela;
    }

    // The user moves through the combo with the arrow keys until the company shows.
    static void escolheComTeclado(TF_IntegracaoPedidosRoteirizacao& t, int empresa) {
        t.cmbEmpresa->setFocus();
        const int alvo = t.cmbEmpresa->findData(empresa);
        ASSERT_GE(alvo, 0);
        while (t.cmbEmpresa->currentIndex() != alvo)
            QTest::keyClick(t.cmbEmpresa, t.cmbEmpresa->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(t.cmbEmpresa->currentData().toInt(), empresa);
    }

    // Search, then tick every row the grid shows.
    static void pesquisaEMarca(TF_IntegracaoPedidosRoteirizacao& t, platform::DataGridView* grade, int linhas) {
        t.B_Localizar->click();
        ASSERT_EQ(grade->dataSet()->rowCount(), linhas);
        platform::DataSetModel* modelo = grade->dataModel();
        for (int r = 0; r < linhas; ++r) modelo->setData(modelo->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    }

    static QString integracao() {
        return scalar("SELECT coalesce(string_agg(sequencial_pedido || ':' || situacao_integracao || ':' || nome_arquivo, ',' "
                      "ORDER BY sequencial_pedido), '') FROM kavro_ven.pedido_integracao")
            .toString();
    }

    QTemporaryDir pasta1, pasta2;
    ScriptedDialogs dialogos;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
};

// The fault as it was met on the demo: one company's ticked order, another company chosen,
// "&Gerar", "Sim": the new company's empty files were published and the order recorded as sent in
// them. Now the lists are empty after the switch and nothing is written or recorded, in both
// directions (into a Pathfind company, and into a generic planner's).
TEST_F(TrocaEmpresaTelaTest, GerarAfterChoosingAnotherCompanyTakesNoOrderOfTheOldOne) {
    struct Caso {
        const char* nome;
        int de, para;
        int linhas;
        QTemporaryDir* pastaNova;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"generic to Pathfind", 1, 2, 1, &pasta2, {kPerguntaGerar, kNenhumMarcado}},
        {"Pathfind to generic", 2, 1, 1, &pasta1, {kPerguntaGerar, kNenhumMarcado}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec(QString("SELECT pkg_kavro.set_empresa(%1)").arg(caso.de));
        auto& t = abre();
        ASSERT_EQ(t.cmbEmpresa->currentData().toInt(), caso.de);
        pesquisaEMarca(t, t.cxGridPendentes, caso.linhas);

        escolheComTeclado(t, caso.para);
        EXPECT_EQ(t.cxGridPendentes->dataModel()->rowCount(), 0);
        EXPECT_FALSE(t.Q_Pedidos->isOpen());

        dialogos.clear();
        dialogos.answerNext(platform::ButtonYes);
        t.B_Gerar->click();
        EXPECT_EQ(dialogos.messageTexts(), caso.mensagens);
        EXPECT_EQ(allFileNames(caso.pastaNova->path()), QStringList());
        EXPECT_EQ(integracao(), "8002:E:ANTIGO.txt");

        // A search then shows the new company's own orders.
        t.B_Localizar->click();
        EXPECT_EQ(t.Q_Pedidos->rowCount(), 1);
        EXPECT_EQ(t.Q_Pedidos->value(0, "CODIGO_EMPRESA").toInt(), caso.para);
        tela.reset();
    }
}

// "&Gerar" on "Enviados" (the re-send): the sent order of company 1, ticked, is not written again
// for company 2 nor recorded under its file.
TEST_F(TrocaEmpresaTelaTest, ReSendAfterChoosingAnotherCompanyTakesNoOrderOfTheOldOne) {
    auto& t = abre();
    t.pgPedidos->setCurrentWidget(t.tabPedidoEnviado);
    pesquisaEMarca(t, t.cxGridEnviados, 1);

    escolheComTeclado(t, 2);
    EXPECT_EQ(t.cxGridEnviados->dataModel()->rowCount(), 0);
    dialogos.answerNext(platform::ButtonYes);
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList({kPerguntaReenvio, kNenhumMarcado}));
    EXPECT_EQ(allFileNames(pasta2.path()), QStringList());
    EXPECT_EQ(integracao(), "8002:E:ANTIGO.txt");
}

// A route plan of company 2 on "Roteirizados", then company 1 (whose planner has returns too):
// the plan list is empty and undoing takes no plan of company 2.
TEST_F(TrocaEmpresaTelaTest, UndoAfterChoosingAnotherCompanyTakesNoPlanOfTheOldOne) {
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 5 WHERE codigo_empresa = 1");
    owner("INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao, "
          "nome_arquivo, situacao) VALUES (91, 2, kavro.sysdate(), 'ROTAS.txt', 'F')");
    exec("SELECT pkg_kavro.set_empresa(2)");
    auto& t = abre();
    t.pgPedidos->setCurrentWidget(t.tabPedidoRoteirizado);
    ASSERT_EQ(t.qryRetorno->rowCount(), 1);

    escolheComTeclado(t, 1);
    EXPECT_EQ(t.cxGridRota->dataModel()->rowCount(), 0);
    dialogos.answerNext(platform::ButtonYes);
    t.btnExcluirRota->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList());
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 91").toInt(), 1);
}

}  // namespace
}  // namespace kavro::test
