// "Pedidos Detalhes" driven as the user drives it: what it shows of a plan, which columns and
// buttons the company's parameters give it, the cross-docking check box and the three buttons,
// and its opening from the main screen's "Visualizar Detalhes".
#include "routing/import/TF_RoteirizadosDetalhes.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "platform/MasterDetailGrid.h"
#include "routing/import/FixtureRoteirizados.h"
#include "support/QStringPrinter.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace kavro::test {
namespace {

using namespace roteirizados;
using platform::DataGridView;
using routing::TF_RoteirizadosDetalhes;

constexpr const char* kRecusa = "Não é possível selecionar um Romaneio com o carregamento já iniciado!";

// Drives the details screen without the main screen: retornos and Q_Parametros take the place of
// the data sets the main screen lends it. The helpers read each fact from two sides, ordens and
// crossDocking from the database, marcado and pedidosMostrados from the grids, so a test can tell
// a stored change from a shown one.
class RoteirizadosDetalhesTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        pedidos::criaCadastrosBase();
        // BotoesCrossDockingTest inherits this set-up, so it runs once for each of the two suites.
        // Without the flag the second run would try to create the function and trigger again, and
        // CREATE FUNCTION and CREATE TRIGGER fail when the name exists.
        static bool criada = false;
        if (criada) return;
        criada = true;
        // A fault on demand: an order whose loading order becomes 99.
        owner(R"(
CREATE FUNCTION kavro_ven.falha_simulada() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'falha simulada';
END $$;
CREATE TRIGGER pedido_falha_simulada BEFORE UPDATE ON kavro_ven.pedido
  FOR EACH ROW WHEN (NEW.ordem_carregamento = 99) EXECUTE FUNCTION kavro_ven.falha_simulada();
)");
    }

    void SetUp() override {
        DatabaseTest::SetUp();
        apagaPlanos();
        // Every test starts with layout 3 and cross docking 1, which shows the check box and its
        // buttons but not the Ravex columns. Both data sets only receive their SQL here; mostra
        // opens them, so a test may still change plans and parameters first.
        parametros(3, 1);
        retornos.setSql("SELECT id_retorno_roteirizador FROM kavro_ven.retorno_roteirizador "
                        "ORDER BY id_retorno_roteirizador");
        Q_Parametros.setSql("SELECT * FROM kavro_ven.parametros WHERE codigo_empresa = 1");
    }

    void TearDown() override {
        // The screen keeps pointers to retornos and Q_Parametros, so it goes before the rest of
        // the fixture is taken down.
        tela.reset();
        DatabaseTest::TearDown();
    }

    static void parametros(const QVariant& layout, const QVariant& crossDocking) {
        owner(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1, roteirizacao_crossdocking = %2 "
                      "WHERE codigo_empresa = 1")
                  .arg(literal(layout), literal(crossDocking)));
    }

    // Shows the screen (again) for the plan; the lists are read as the main screen has them now.
    TF_RoteirizadosDetalhes& mostra(qint64 plano) {
        retornos.open();
        // A plan that is not in the list leaves the current row where opening put it and reports
        // nothing, so the plan must be inserted before this call.
        for (int linha = 0; linha < retornos.rowCount(); ++linha)
            if (retornos.value(linha, "ID_RETORNO_ROTEIRIZADOR").toLongLong() == plano) retornos.setCurrentRow(linha);
        Q_Parametros.open();
        // The same screen serves later calls within a test, which is how a second showing with
        // another plan is exercised. A test that needs a fresh screen resets tela first.
        if (!tela) tela = std::make_unique<TF_RoteirizadosDetalhes>();
        tela->dsrRetorno = &retornos;
        tela->Q_Parametros = &Q_Parametros;
        // Showing a widget that is already visible has no effect, so it is hidden first; otherwise
        // a second call would not make the screen read again.
        tela->hide();
        tela->show();
        return *tela;
    }

    static QString ordens(qint64 romaneio) {
        // The list follows the order numbers, not the loading order, so each position belongs to a
        // fixed order. string_agg skips nulls, so without the '-' an order with no loading order
        // would vanish and shift the others: 2, null, 1 reads "2,-,1".
        return scalar("SELECT string_agg(COALESCE(ordem_carregamento::text, '-'), ',' ORDER BY sequencial_pedido) "
                      "FROM kavro_ven.pedido WHERE sequencial_romaneio = :r",
                      {{"r", romaneio}})
            .toString();
    }

    static int crossDocking(qint64 romaneio) {
        // A null flag converts to 0, so this cannot tell "never set" from "off".
        return scalar("SELECT cross_docking FROM kavro_ven.romaneio WHERE sequencial_romaneio = :r", {{"r", romaneio}})
            .toInt();
    }

    static int linhaDoRomaneio(const TF_RoteirizadosDetalhes& t, qint64 romaneio) {
        for (int linha = 0; linha < t.qryRomaneios->rowCount(); ++linha)
            if (t.qryRomaneios->value(linha, "SEQUENCIAL_ROMANEIO").toLongLong() == romaneio) return linha;
        // The failure is recorded but the test goes on, so callers still receive -1 and may report
        // further failures that follow from this one.
        ADD_FAILURE() << "load list " << romaneio << " is not in the grid";
        return -1;
    }

    // The check box of the load list's row, as the grid shows it.
    static bool marcado(const TF_RoteirizadosDetalhes& t, qint64 romaneio) {
        const DataGridView* g = t.cxGridPedidosDBTableView;
        // The column is looked up by field name, while the row is the data set's row number used
        // directly in the grid's model. This holds as long as the grid lists the load lists in the
        // data set's order.
        const int coluna = g->dataModel()->columnOf("CROSS_DOCKING");
        return g->model()->data(g->model()->index(linhaDoRomaneio(t, romaneio), coluna), Qt::CheckStateRole) ==
               Qt::Checked;
    }

    // The user clicks the load list's check box.
    static void clicaCrossDocking(TF_RoteirizadosDetalhes& t, qint64 romaneio) {
        DataGridView* g = t.cxGridPedidosDBTableView;
        const QModelIndex caixa = g->model()->index(linhaDoRomaneio(t, romaneio), g->dataModel()->columnOf("CROSS_DOCKING"));
        // In a void helper this assertion leaves only the helper; the calling test continues with
        // the box untouched.
        ASSERT_TRUE(g->model()->flags(caixa) & Qt::ItemIsUserCheckable);
        // The click asks for the opposite of what the grid shows, which may differ from what the
        // database holds by then. TrocaRecusadaReleOValorGravado depends on this.
        const bool estava = g->model()->data(caixa, Qt::CheckStateRole) == Qt::Checked;
        g->model()->setData(caixa, estava ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    // The cells of the visible columns of a grid's shown rows, "|" between cells.
    static QStringList linhasVisiveis(const DataGridView* g) {
        QStringList linhas;
        for (int linha : g->shownRows()) {
            QStringList celulas;
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (g->isColumnHidden(c)) continue;
                const QModelIndex i = g->model()->index(linha, c);
                // Only check box columns answer this role, so a valid value marks such a cell and
                // is written as "[x]" or "[ ]"; other cells give their display text. Empty cells
                // stay in the line, so a row without model and owner ends in "||".
                const QVariant marca = g->model()->data(i, Qt::CheckStateRole);
                celulas << (marca.isValid() ? (marca == Qt::Checked ? "[x]" : "[ ]") : g->model()->data(i).toString());
            }
            linhas << celulas.join("|");
        }
        return linhas;
    }

    static QStringList titulosVisiveis(const DataGridView* g) {
        QStringList titulos;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c)) titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        return titulos;
    }

    // Orders of the focused load list as "order:loading order", in the grid's order.
    static QStringList pedidosMostrados(const TF_RoteirizadosDetalhes& t) {
        QStringList pedidos;
        for (int linha : t.cxGridPedidosDBTableViewPedidos->shownRows())
            pedidos << t.qryPedidos->value(linha, "SEQUENCIAL_PEDIDO").toString() + ":" +
                           t.qryPedidos->value(linha, "ORDEM_CARREGAMENTO").toString();
        return pedidos;
    }

    static void foca(TF_RoteirizadosDetalhes& t, qint64 romaneio) {
        // Moving the data set's current row is enough: the orders grid follows it, as the tests
        // that read the orders after this call rely on.
        t.qryRomaneios->setCurrentRow(linhaDoRomaneio(t, romaneio));
    }

    ScriptedDialogs dialogos;
    platform::DataSet retornos;
    platform::DataSet Q_Parametros;
    // Declared after the data sets it points to, so it is destroyed before them even if TearDown
    // did not reset it.
    std::unique_ptr<TF_RoteirizadosDetalhes> tela;
};

TEST_F(RoteirizadosDetalhesTest, MostraOsRomaneiosEOsPedidosDoPlanoEmOrdem) {
    // The list gives loading orders to consecutive orders: 9101 gets 2, 9102 none and 9103 gets 1.
    // The orders grid must therefore list 9103, 9101 and then 9102, the one without a loading
    // order last.
    RomaneioRota semVeiculo = romaneio(7002, 1, 9101, {2, QVariant(), 1});
    semVeiculo.veiculo = 72;
    semVeiculo.pedidos[0].cliente = 101;
    semVeiculo.pedidos[0].valor = 1234.5;
    // 7002 is inserted before 7001, so the expected sequence cannot come from insertion order
    // alone. The null flag of 7001 must show as an unticked box, and plan 701 must not leak its
    // load list into plan 700.
    inserePlano(700, 1, {semVeiculo, romaneio(7001, QVariant(), 9001, {1})});
    inserePlano(701, 1, {romaneio(7003, 0, 9201, {1})});

    TF_RoteirizadosDetalhes& t = mostra(700);
    EXPECT_EQ(t.objectName(), "F_RoteirizadosDetalhes");
    EXPECT_EQ(t.windowTitle(), "Pedidos Detalhes");
    EXPECT_TRUE(t.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(t.lblRetorno->text(), "Retorno: 700");
    EXPECT_EQ(titulosVisiveis(t.cxGridPedidosDBTableView),
              QStringList({"Romaneio", "Cross Docking", "Data Saída", "Hora Saída", "Placa", "Modelo",
                           "Proprietário"}));
    EXPECT_EQ(linhasVisiveis(t.cxGridPedidosDBTableView),
              QStringList({"7001|[ ]|20/05/2024|07:30:15|ABC1D23|Cargo 816|Transportes Andrade",
                           "7002|[x]|20/05/2024|07:30:15|XYZ9A87||"}));
    EXPECT_EQ(titulosVisiveis(t.cxGridPedidosDBTableViewPedidos),
              QStringList({"Pedido", "Emissão", "Cliente", "Valor", "Ordem"}));

    foca(t, 7002);
    EXPECT_EQ(linhasVisiveis(t.cxGridPedidosDBTableViewPedidos),
              QStringList({"9103|15/05/2024|Mercado Bom Preço Ltda|10,50|1",
                           "9101|15/05/2024|Padaria Pão Quente ME|1.234,50|2",
                           "9102|15/05/2024|Mercado Bom Preço Ltda|10,50|"}));
    foca(t, 7001);
    EXPECT_EQ(pedidosMostrados(t), QStringList({"9001:1"}));
    // With sorting off, a click on a header cannot disturb the loading order.
    EXPECT_FALSE(t.cxGridPedidosDBTableViewPedidos->isSortingEnabled());

    // Each showing reads the plan current then.
    mostra(701);
    EXPECT_EQ(t.lblRetorno->text(), "Retorno: 701");
    EXPECT_EQ(linhasVisiveis(t.cxGridPedidosDBTableView).value(0).section('|', 0, 0), "7003");
    EXPECT_EQ(pedidosMostrados(t), QStringList({"9201:1"}));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_F(RoteirizadosDetalhesTest, ColunasEBotoesSegundoOsParametros) {
    inserePlano(700, 1, {romaneio(7001, 0, 9001, {1})});
    struct Caso {
        QVariant layout, crossDocking;
        bool ravex, caixa;
    };
    // The Ravex columns depend on layout 4 alone, and the check box with its buttons on a
    // cross-docking parameter of exactly 1: the value 2, 0 and null all hide them. The two
    // conditions are mixed so that neither can stand in for the other.
    const Caso casos[] = {
        {4, 1, true, true}, {3, 1, false, true}, {4, 0, true, false}, {1, QVariant(), false, false},
        {4, 2, true, false}, {QVariant(), 1, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("layout %1, cross docking %2").arg(c.layout.toString(), c.crossDocking.toString()).toStdString());
        parametros(c.layout, c.crossDocking);
        TF_RoteirizadosDetalhes& t = mostra(700);
        const auto oculta = [](const DataGridView* g, const char* campo) {
            return g->isColumnHidden(g->dataModel()->columnOf(campo));
        };
        EXPECT_EQ(!oculta(t.cxGridPedidosDBTableView, "ID_INTEGRACAO_RAVEX"), c.ravex);
        EXPECT_EQ(!oculta(t.cxGridPedidosDBTableViewPedidos, "ID_INTEGRACAO_RAVEX"), c.ravex);
        EXPECT_EQ(!oculta(t.cxGridPedidosDBTableView, "CROSS_DOCKING"), c.caixa);
        EXPECT_EQ(t.pnlBotoesSelecao->isVisible(), c.caixa);
        // This column stays hidden in every combination, although the data set still carries the
        // field and TrocaRecusadaReleOValorGravado reads it.
        EXPECT_TRUE(oculta(t.cxGridPedidosDBTableView, "CARREGAMENTO_INICIADO"));
    }
}

TEST_F(RoteirizadosDetalhesTest, CaixaTrocaORomaneioNaHora) {
    struct Caso {
        const char* caso;
        QVariant antes;
        QVector<QVariant> carregamento, entrega;
        QString ordensDepois;
        int crossDockingDepois;
        QStringList mostrados;
    };
    // Switching off reverses the loading order, so 1,2,3 becomes 3,2,1. Switching on copies the
    // delivery order, gaps included: 5,1,3 is stored as it is, and the grid then lists 9002, 9003
    // and 9001 by 1, 3 and 5.
    const Caso casos[] = {
        {"desligar 1,2,3", 1, {1, 2, 3}, {}, "3,2,1", 0, {"9003:1", "9002:2", "9001:3"}},
        {"ligar com entrega 5,1,3", 0, {1, 2, 3}, {5, 1, 3}, "5,1,3", 1, {"9002:1", "9003:3", "9001:5"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        tela.reset();
        apagaPlanos();
        inserePlano(700, 1, {romaneio(7001, c.antes, 9001, c.carregamento, c.entrega)});
        TF_RoteirizadosDetalhes& t = mostra(700);
        clicaCrossDocking(t, 7001);
        EXPECT_EQ(ordens(7001), c.ordensDepois);
        EXPECT_EQ(crossDocking(7001), c.crossDockingDepois);
        EXPECT_EQ(marcado(t, 7001), c.crossDockingDepois == 1);
        // The screen is not shown again after the click, so the orders grid must have been
        // refreshed by the change itself.
        EXPECT_EQ(pedidosMostrados(t), c.mostrados);
        EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messageTexts().join("\n").toStdString();
    }
}

TEST_F(RoteirizadosDetalhesTest, CaixaRecusaRomaneioComCarregamentoIniciado) {
    // The refusal must hold in both directions: from 0 the delivery order 5,1,3 would have been
    // copied, from 1 the loading order would have become 3,2,1. The unchanged 1,2,3 rules out
    // both.
    for (int antes : {0, 1}) {
        SCOPED_TRACE(antes);
        tela.reset();
        dialogos.clear();
        apagaPlanos();
        inserePlano(700, 1, {romaneio(7001, antes, 9001, {1, 2, 3}, {5, 1, 3})});
        // Loading is started for just one of the three orders, and that is enough to lock the
        // whole load list. It happens before the screen reads, so the grid already knows of it.
        iniciaCarregamento(9003);
        TF_RoteirizadosDetalhes& t = mostra(700);
        clicaCrossDocking(t, 7001);
        ASSERT_EQ(dialogos.messages().size(), 1);
        EXPECT_EQ(dialogos.messages()[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(dialogos.messages()[0].text, kRecusa);
        EXPECT_EQ(marcado(t, 7001), antes == 1);
        EXPECT_EQ(ordens(7001), "1,2,3");
        EXPECT_EQ(crossDocking(7001), antes);
    }
}

// The grid was read before the load list changed: the database has the last word and the row
// shows what is stored.
TEST_F(RoteirizadosDetalhesTest, TrocaRecusadaReleOValorGravado) {
    inserePlano(700, 1, {romaneio(7001, 0, 9001, {1, 2}, {2, 1}), romaneio(7002, 1, 9101, {1, 2})});
    TF_RoteirizadosDetalhes& t = mostra(700);
    iniciaCarregamento(9001);
    // The grid still shows 7002 ticked while 0 is stored, and 7001 as not started although loading
    // has begun. Both changes must come after mostra, or the screen would read them and nothing
    // would be out of date.
    owner("UPDATE kavro_ven.romaneio SET cross_docking = 0 WHERE sequencial_romaneio = 7002");

    clicaCrossDocking(t, 7001);
    EXPECT_EQ(dialogos.messageTexts(), QStringList({kRecusa}));
    EXPECT_FALSE(marcado(t, 7001));
    EXPECT_EQ(t.qryRomaneios->value(linhaDoRomaneio(t, 7001), "CARREGAMENTO_INICIADO").toInt(), 1);
    EXPECT_EQ(ordens(7001), "1,2");

    dialogos.clear();
    ASSERT_TRUE(marcado(t, 7002));
    // The click asks for 0, which is already stored, so only the box is corrected. The loading
    // order must stay 1,2; reversing it to 2,1 would apply the switch a second time.
    clicaCrossDocking(t, 7002);
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_FALSE(marcado(t, 7002));
    EXPECT_EQ(ordens(7002), "1,2");
}

TEST_F(RoteirizadosDetalhesTest, ErroDoBancoVaiAoDialogoENadaMuda) {
    // Switching on would copy 3 to order 9001 and 99 to order 9002, and the 99 sets off the
    // trigger. The insert itself passes, since the trigger fires on updates and looks only at the
    // loading order.
    inserePlano(700, 1, {romaneio(7001, 0, 9001, {1, 2}, {3, 99})});
    TF_RoteirizadosDetalhes& t = mostra(700);
    clicaCrossDocking(t, 7001);
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(dialogos.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(dialogos.messages()[0].text.contains("falha simulada")) << dialogos.messages()[0].text.toStdString();
    EXPECT_EQ(crossDocking(7001), 0);
    // Neither the 3 for order 9001 nor the new flag may survive: the change to a load list is
    // stored whole or not at all.
    EXPECT_EQ(ordens(7001), "1,2");
    EXPECT_FALSE(marcado(t, 7001));
}

// Three load lists: 7001 free, 7002 with loading started, 7003 free.
class BotoesCrossDockingTest : public RoteirizadosDetalhesTest {
protected:
    TF_RoteirizadosDetalhes& plano(const QVariant& cd1, const QVariant& cd2, const QVariant& cd3) {
        inserePlano(700, 1, {romaneio(7001, cd1, 9001, {1, 2, 3}, {5, 1, 3}), romaneio(7002, cd2, 9101, {1, 2}, {2, 1}),
                             romaneio(7003, cd3, 9201, {1, 2}, {2, 1})});
        // Order 9102 belongs to 7002, so this locks the middle load list, with free ones on both
        // sides to show that the buttons carry on past it.
        iniciaCarregamento(9102);
        TF_RoteirizadosDetalhes& t = mostra(700);
        // The focus rests on the last load list, so a button that walks through the rows and does
        // not return to the starting one is noticed.
        foca(t, 7003);
        return t;
    }

    QString estado() const {
        QStringList partes;
        // Each part joins stored and shown state: "7001:1:5,1,3[x]" is load list 7001 with flag 1,
        // loading orders 5,1,3 and a ticked box. One comparison thus also catches a grid that
        // disagrees with the database.
        for (qint64 r : {7001, 7002, 7003})
            partes << QString("%1:%2:%3").arg(r).arg(crossDocking(r)).arg(ordens(r)) +
                          (marcado(*tela, r) ? "[x]" : "[ ]");
        return partes.join(" ");
    }
};

TEST_F(BotoesCrossDockingTest, SelecionarTodosPulaOIniciado) {
    TF_RoteirizadosDetalhes& t = plano(0, 0, 1);
    t.b_SelecionarTodos->click();
    // 7003 was already on with loading order 1,2, and still ends with its delivery order 2,1:
    // selecting all applies the copy to marked load lists too. The started 7002 is passed over
    // without the warning that a click on its box gives.
    EXPECT_EQ(estado(), "7001:1:5,1,3[x] 7002:0:1,2[ ] 7003:1:2,1[x]");
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_EQ(t.qryRomaneios->currentRow(), linhaDoRomaneio(t, 7003));
    EXPECT_EQ(pedidosMostrados(t), QStringList({"9202:1", "9201:2"}));
}

TEST_F(BotoesCrossDockingTest, DesmarcarTodosDuasVezesNaoDesfaz) {
    TF_RoteirizadosDetalhes& t = plano(1, 1, 0);
    t.b_DesmarcarTodos->click();
    EXPECT_EQ(estado(), "7001:0:3,2,1[ ] 7002:1:1,2[x] 7003:0:1,2[ ]");
    // Reversing twice would restore 1,2,3, so a load list that is already off must be left alone.
    // 7003 shows the same on the first click: it starts off and keeps 1,2.
    t.b_DesmarcarTodos->click();
    EXPECT_EQ(estado(), "7001:0:3,2,1[ ] 7002:1:1,2[x] 7003:0:1,2[ ]");
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_F(BotoesCrossDockingTest, InverterTrocaCadaUmMenosOIniciado) {
    TF_RoteirizadosDetalhes& t = plano(0, 1, 1);
    t.b_InverterSelecao->click();
    // 7001 goes on and takes its delivery order, 7003 goes off and has 1,2 reversed to 2,1, and
    // 7002 keeps both flag and order because its loading has started.
    EXPECT_EQ(estado(), "7001:1:5,1,3[x] 7002:1:1,2[x] 7003:0:2,1[ ]");
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

// The main screen's "Visualizar Detalhes" shows its one details screen for the plan chosen in
// "Roteirizados", with the chosen company's parameters.
TEST_F(RoteirizadosDetalhesTest, VisualizarDetalhesDaTelaPrincipal) {
    owner(QString("UPDATE kavro_ven.parametros SET roteirizacao_crossdocking = 1, layout_exportacao_dados = 3 "
                  "WHERE codigo_empresa = 2"));
    inserePlano(700, 2, {romaneio(7001, 0, 9001, {1, 2}, {2, 1})});
    inserePlano(701, 2, {romaneio(7002, 0, 9101, {1}), romaneio(7003, 0, 9201, {1})});
    owner("UPDATE kavro_ven.retorno_roteirizador SET data_importacao = kavro.sysdate()");
    // The company is set before the main screen is created, so that the screen starts with company
    // 2, the owner of both plans.
    exec("SELECT pkg_kavro.set_empresa(2)");

    auto principal = std::make_unique<routing::TF_IntegracaoPedidosRoteirizacao>();
    principal->show();
    principal->pgPedidos->setCurrentWidget(principal->tabPedidoRoteirizado);
    ASSERT_EQ(principal->qryRetorno->rowCount(), 2);
    principal->qryRetorno->setCurrentRow(1);

    QStringList vistos;
    // A QPointer turns null when its dialog is destroyed, which lets the end of the test check the
    // dialog's lifetime without touching a dead object.
    QPointer<QDialog> detalhes;
    // Runs in place of the modal loop. The screen reads its plan when shown, so the handler must
    // show it before looking at the label, the rows and the buttons, and hide it again so that the
    // next opening is a new showing.
    const auto registra = [&](QDialog& d) -> int {
        detalhes = &d;
        d.show();
        auto* t = qobject_cast<TF_RoteirizadosDetalhes*>(&d);
        if (!t) {
            ADD_FAILURE() << "not the details screen: " << d.objectName().toStdString();
            return QDialog::Rejected;
        }
        vistos << t->lblRetorno->text() + " " + QString::number(t->qryRomaneios->rowCount()) +
                      (t->pnlBotoesSelecao->isVisible() ? " com botões" : " sem botões");
        d.hide();
        return QDialog::Rejected;
    };
    // Registered twice, once for each of the two openings below.
    dialogos.onModal(registra);
    dialogos.onModal(registra);
    principal->btnDetalhesRota->click();
    principal->qryRetorno->setCurrentRow(0);
    // The second opening overwrites detalhes, so the first dialog is kept aside now to compare the
    // two afterwards.
    const QPointer<QDialog> primeira = detalhes;
    principal->btnDetalhesRota->click();

    EXPECT_EQ(dialogos.modalShown(), QList<QString>({"F_RoteirizadosDetalhes", "F_RoteirizadosDetalhes"}));
    EXPECT_EQ(vistos, QStringList({"Retorno: 701 2 com botões", "Retorno: 700 1 com botões"}));
    EXPECT_EQ(detalhes.data(), primeira.data());
    EXPECT_EQ(principal->findChildren<TF_RoteirizadosDetalhes*>().size(), 1);
    EXPECT_TRUE(dialogos.messages().isEmpty()) << dialogos.messageTexts().join("\n").toStdString();
    principal.reset();
    // The details screen is a child of the main screen and goes with it.
    EXPECT_TRUE(detalhes.isNull());
}

}  // namespace
}  // namespace kavro::test
