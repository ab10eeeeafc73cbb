// "&Gerar" with nothing to export says so in every layout, as the Pathfind and Roadnet layouts
// always did: nothing ticked on "Pendentes" or "Enviados", or ticked orders of a company the user
// has since left in "Empresa". Nothing is written and nothing recorded.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/TelaGeracaoFixture.h"
#include "routing/screen/PainelProgresso.h"
#include "support/Files.h"

#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

namespace kavro::test {
namespace {

using namespace pedidos;
using routing::TF_IntegracaoPedidosRoteirizacao;

// Drives the generation screen through twelve rounds, four layouts by three ways of having no
// order to export, and checks the dialogs, the folder and the integration table after each click
// on "Gerar". The fixture seeds one pending and one sent order for company 1 and one pending order
// for company 2, so that a search brings exactly one row. Each round writes the layout, opens a
// new screen, searches, queues the answer and only then clicks. The screen is held in a shared
// pointer and destroyed at the end of the round.
const QString kPerguntaPendentes =
    "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";
// Compared character for character with the dialog, so this text has to match the screen's
// spelling exactly.
const QString kPerguntaEnviados = "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?";
const QString kNadaSelecionado =
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.";

// Company 1: pending order 8001 and 8002 sent earlier; company 2 (Pathfind): pending order 9001.
class GerarSemPedidosTest : public TelaGeracaoTest {
protected:
    void SetUp() override {
        TelaGeracaoTest::SetUp();
        const QString hoje = hojeServidor();
        for (auto [pedido, empresa] : {std::pair{8001, 1}, std::pair{8002, 1}, std::pair{9001, 2}}) {
            inserePedido({.id = pedido, .empresa = empresa, .emissao = hoje});
            insereItem(pedido, {.id = pedido, .quantidade = 2});
        }
        // This row makes 8002 a sent order and leaves 8001 pending. Its file name also serves as a
        // marker: the table must still hold just this row after every click.
        insereIntegracao(8002, "E", "L", "ANTIGO.txt");
    }
    // The test rewrites this row for each layout, so it goes back to 1 before the base class
    // cleans up.
    void TearDown() override {
        owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 1 WHERE codigo_empresa = 1");
        TelaGeracaoTest::TearDown();
    }

    // The returned reference is good only until the screen is reset or another one is opened.
    TF_IntegracaoPedidosRoteirizacao& abreNaEmpresa(int empresa) {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        escolhe(empresa);
        return *tela;
    }
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so it is
    // emitted by hand. The ASSERT leaves this function alone: the caller goes on after a failure.
    void escolhe(int empresa) {
        const int indice = tela->cmbEmpresa->findData(empresa);
        ASSERT_GE(indice, 0);
        tela->cmbEmpresa->setCurrentIndex(indice);
        emit tela->cmbEmpresa->activated(indice);
    }
    // Ticks through the model's check state in column 0, as a click on the box would, and not by
    // writing to the data set.
    static void marcaTudo(platform::DataGridView* grade) {
        platform::DataSetModel* modelo = grade->dataModel();
        for (int r = 0; r < modelo->rowCount(); ++r) modelo->setData(modelo->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    }
    // Puts the whole table into one string, ordered by order number, so that one comparison shows
    // a row added, lost or renamed. An empty table gives NULL and so an empty string.
    static QString integracao() {
        return scalar("SELECT string_agg(sequencial_pedido || ':' || nome_arquivo, ',' ORDER BY sequencial_pedido) "
                      "FROM kavro_ven.pedido_integracao")
            .toString();
    }
};

TEST_F(GerarSemPedidosTest, NothingToExportIsSaidSoInEveryLayout) {
    enum Situacao { NadaMarcadoPendentes, NadaMarcadoEnviados, OutraEmpresaEscolhida };
    const std::pair<int, const char*> layouts[] = {{1, "generic"}, {2, "Visilog"}, {3, "Pathfind"}, {5, "Roadnet"}};
    const std::pair<Situacao, const char*> situacoes[] = {{NadaMarcadoPendentes, "nothing ticked on Pendentes"},
                                                          {NadaMarcadoEnviados, "nothing ticked on Enviados"},
                                                          {OutraEmpresaEscolhida, "another company chosen"}};
    for (const auto& [layout, planejador] : layouts) {
        for (const auto& [situacao, nome] : situacoes) {
            SCOPED_TRACE(std::string(planejador) + ", " + nome);
            owner(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1 WHERE codigo_empresa = 1")
                      .arg(layout));
            dialogos.clear();
            // The third situation starts on company 2, where 9001 can be ticked, and goes back to
            // company 1 before the click, so the ticked order is no longer of the chosen company.
            auto& t = abreNaEmpresa(situacao == OutraEmpresaEscolhida ? 2 : 1);
            if (situacao == NadaMarcadoEnviados) t.pgPedidos->setCurrentWidget(t.tabPedidoEnviado);
            t.B_Localizar->click();
            // One row must be listed, otherwise the refusal could come from an empty list and not
            // from the missing tick.
            ASSERT_EQ((situacao == NadaMarcadoEnviados ? t.Q_PedidosEnviados : t.Q_Pedidos)->rowCount(), 1);
            if (situacao == OutraEmpresaEscolhida) {
                marcaTudo(t.cxGridPendentes);
                escolhe(1);
            }

            // The click runs its handler before returning, so the answer has to be waiting when
            // the question comes up.
            dialogos.answerNext(platform::ButtonYes);
            t.B_Gerar->click();
            const QString pergunta = situacao == NadaMarcadoEnviados ? kPerguntaEnviados : kPerguntaPendentes;
            EXPECT_EQ(dialogos.messageTexts(), (QStringList{pergunta, kNadaSelecionado}));
            // value(1) gives a default message when there is no second one, so a missing dialog
            // fails the check without an index out of range.
            EXPECT_EQ(dialogos.messages().value(1).kind, platform::MessageKind::Error);
            EXPECT_FALSE(t.pnlProgressBar->isVisible());
            EXPECT_EQ(allFileNames(pasta.path()), QStringList());
            EXPECT_EQ(integracao(), "8002:ANTIGO.txt");
            tela.reset();
        }
    }
}

}  // namespace
}  // namespace kavro::test
