// "Visualizar Detalhes" in the library as the host loads it: the user chooses a company that
// works with cross-docking, opens "Roteirizados", chooses a plan and opens its details; the
// details screen shows maximised with the plan's load lists, and ticking a load list's check box
// switches it to cross-docking in the database at once.
#include "PluginFixture.h"
#include "routing/import/FixtureRoteirizados.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace kavro::test {
namespace {

using namespace roteirizados;

// Gives each test one plan, number 700 of company 2, with one load list and three orders whose
// loading and delivery orders differ.
class RoteirizadosDetalhesPluginTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        apagaPlanos();
        // Company 2 must work with cross-docking, since the test needs the "Cross Docking" column
        // in the details grid.
        owner("UPDATE kavro_ven.parametros SET roteirizacao_crossdocking = 1, layout_exportacao_dados = 3 "
              "WHERE codigo_empresa = 2");
        RomaneioRota rota{.id = 7001, .crossDocking = 0, .veiculo = 71};
        // Loading order 1, 2, 3 against delivery order 3, 1, 2: the two sequences differ, and
        // neither is the other reversed, so the result shows which rule was applied.
        rota.pedidos = {{.id = 9001, .ordemCarregamento = 1, .ordemEntrega = 3},
                        {.id = 9002, .ordemCarregamento = 2, .ordemEntrega = 1},
                        {.id = 9003, .ordemCarregamento = 3, .ordemEntrega = 2}};
        inserePlano(700, 2, {rota});
        // The import date becomes the server's present time; the test relies on the plan being
        // listed without entering a period.
        owner("UPDATE kavro_ven.retorno_roteirizador SET data_importacao = kavro.sysdate()");
    }

    // Sums up load list 7001 as its cross-docking flag, a colon and the loading positions by order
    // number. The fixture's starting state reads "0:1,2,3".
    static QString estado() {
        return scalar("SELECT cross_docking || ':' || (SELECT string_agg(ordem_carregamento::text, ',' "
                      "ORDER BY sequencial_pedido) FROM kavro_ven.pedido WHERE sequencial_romaneio = 7001) "
                      "FROM kavro_ven.romaneio WHERE sequencial_romaneio = 7001")
            .toString();
    }
};

TEST_F(RoteirizadosDetalhesPluginTest, AbreOsDetalhesETrocaOCrossDocking) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    auto* empresa = childNamed<QComboBox>(tela, "cmbEmpresa");
    const int indice = empresa->findData(2);
    ASSERT_GE(indice, 0);
    empresa->setCurrentIndex(indice);
    // setCurrentIndex alone does not emit activated, which stands for the user's own choice.
    emit empresa->activated(indice);
    auto* paginas = childNamed<QTabWidget>(tela, "pgPedidos");
    paginas->setCurrentWidget(childNamed<QWidget>(tela, "tabPedidoRoteirizado"));
    ASSERT_EQ(childNamed<QAbstractItemView>(tela, "cxGridRota")->model()->rowCount(), 1);

    QString retorno;
    QStringList romaneios;
    bool maximizada = false;
    QString depoisDaCaixa;
    // Runs while the details screen is open, inside the click on btnDetalhesRota; the results go
    // into variables that outlive the screen.
    answers.then([&](QWidget& detalhes) {
        ASSERT_EQ(detalhes.objectName(), "F_RoteirizadosDetalhes");
        maximizada = detalhes.windowState() & Qt::WindowMaximized;
        retorno = childNamed<QLabel>(&detalhes, "lblRetorno")->text();
        auto* grade = childNamed<QAbstractItemView>(&detalhes, "cxGridPedidosDBTableView");
        QAbstractItemModel* m = grade->model();
        // The column is found by its caption, so the test does not depend on the column order; -1
        // means there is none.
        int caixa = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == "Cross Docking") caixa = c;
        for (int r = 0; r < m->rowCount(); ++r) romaneios << m->data(m->index(r, 0)).toString();
        if (caixa >= 0 && m->rowCount() == 1) {
            // Writing the check state through the model is what the view does when the user clicks
            // the box.
            m->setData(m->index(0, caixa), Qt::Checked, Qt::CheckStateRole);
            // Read before the screen closes, which proves that the change is stored on the tick
            // and not on leaving.
            depoisDaCaixa = estado();
        } else {
            ADD_FAILURE() << "no \"Cross Docking\" column or not one load list";
        }
        // Leaves the modal screen also after the failure above, so that the outer click can
        // return.
        childNamed<QAbstractButton>(&detalhes, "B_Sair")->click();
    });
    childNamed<QAbstractButton>(tela, "btnDetalhesRota")->click();

    EXPECT_EQ(answers.shown(), QStringList({"F_RoteirizadosDetalhes"}));
    EXPECT_TRUE(maximizada);
    EXPECT_EQ(retorno, "Retorno: 700");
    EXPECT_EQ(romaneios, QStringList({"7001"}));
    // The flag is now 1 and the loading positions have taken over the delivery positions: 9001
    // went from 1 to 3, 9002 from 2 to 1 and 9003 from 3 to 2.
    EXPECT_EQ(depoisDaCaixa, "1:3,1,2");
}

}  // namespace
}  // namespace kavro::test
