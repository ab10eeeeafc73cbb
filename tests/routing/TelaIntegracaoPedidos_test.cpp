// The main screen driven as a user drives it: first showing, company and planner, search on
// each page, the delivery-window filter, ticks, "&Gerar" guards, undo of a route plan, the
// stored return file, the spreadsheet export and the printout.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "frame/TF_PesquisaGlobal5.h"
#include "frame/TNumEdit.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/FixturePedidos.h"
#include "routing/screen/PainelProgresso.h"
#include "routing/screen/VisualizarArquivoRetorno.h"
#include "support/ConnectionLoss.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace kavro::test {
namespace {

using namespace pedidos;
using routing::TF_IntegracaoPedidosRoteirizacao;

// Runs the real screen over a test database: a test lays down orders, plans and parameters, opens
// the screen with abreTela, works its widgets, then checks the screen's datasets, the scripted
// dialogs and the tables. The planner layout has to be stored before the screen opens or before a
// company is chosen, because that is when titles, buttons and pages are set from it. Orders may
// also be added later, as long as a search follows. Rows are dated by the server's clock, so they
// fall inside the period the screen proposes.
class TelaIntegracaoPedidosTest : public DatabaseTest {
protected:
    // GoogleTest calls this once per suite, and DesfazerRotaTest inherits it, so one process can
    // run it twice. The static flag lets the second call return early; without it the registers
    // and company 4 would be inserted again.
    static void SetUpTestSuite() {
        static bool criados = false;
        if (criados) return;
        criados = true;
        criaCadastrosBase();
        // Company 4: the user may work with it, but it has no sales parameters.
        owner("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (4, 'Empresa Sem Parâmetros')");
        // The permission row goes to the user the tests connect as. It puts company 4 in the
        // company combo beside 1 and 2, which is why the first-showing test counts three entries.
        owner(QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES (%1, 4)")
                  .arg(literal(TestDatabase::instance().env().user)));
    }

    // Tests change layouts, the undo answer and the clock without putting them back, so the known
    // state is restored here before each test: company 1 on the generic planner (layout 1),
    // company 2 on Pathfind (layout 3), no orders and no plans. A test that changes a different
    // column has to restore it itself.
    void SetUp() override {
        DatabaseTest::SetUp();
        apagaPedidos();
        owner("DELETE FROM kavro_ven.retorno_roteirizador");
        // This row decides whether undoing a plan is refused and with which reason. Left at true
        // by the refusal test, it would make the successful undo fail.
        owner("UPDATE kavro_ven.desfazer_roteirizados_teste SET recusar = false, motivo = NULL");
        owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 1 WHERE codigo_empresa = 1");
        owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 3 WHERE codigo_empresa = 2");
        owner("SELECT kavro.define_deslocamento_relogio(interval '0')");
        // The session's current company is the one the screen selects on opening, so tests start
        // on company 1 unless they set another before abreTela.
        exec("SELECT pkg_kavro.set_empresa(1)");
    }

    // The screen goes first, so its datasets no longer exist when the base class tears down.
    void TearDown() override {
        tela.reset();
        DatabaseTest::TearDown();
    }

    // Test data takes its date from the server because the screen does too. The workstation's date
    // can differ, and rows dated by it could fall outside the searched period.
    static QDate hojeServidor() { return scalar("SELECT kavro.sysdate()").toDateTime().date(); }

    // A second call in the same test replaces the screen: the new one is built, then the
    // assignment destroys the old one. A reference kept from the earlier call is dangling from
    // then on.
    TF_IntegracaoPedidosRoteirizacao& abreTela() {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        return *tela;
    }

    // Chooses a company in the combo as the user does.
    static void escolheEmpresa(TF_IntegracaoPedidosRoteirizacao& t, int codigo) {
        const int indice = t.cmbEmpresa->findData(codigo);
        // A fatal assertion in a helper returns from the helper alone. The test is marked as
        // failed but carries on with the company that was chosen before.
        ASSERT_GE(indice, 0);
        t.cmbEmpresa->setCurrentIndex(indice);
        // setCurrentIndex does not send activated, which Qt reserves for a choice made by the
        // user. Without this emit the combo would show the new company while the screen kept
        // following the old planner.
        emit t.cmbEmpresa->activated(indice);
    }

    // Whether a tool-bar button is shown (the tool bar shows or hides its action).
    static bool naBarra(QToolButton* botao) {
        // The button must be a direct child of its tool bar, since the cast result is used
        // unchecked. A button added to a QToolBar is wrapped in an action, and it is that action's
        // visibility that is read here. A button with no action in the bar counts as not shown.
        auto* barra = qobject_cast<QToolBar*>(botao->parentWidget());
        for (QAction* acao : barra->actions())
            if (barra->widgetForAction(acao) == botao) return acao->isVisible();
        return false;
    }

    // Ids come back in row order, so comparing with an expected list checks the sorting as well as
    // which orders were found.
    static QList<qint64> pedidos(const platform::DataSet* lista) {
        QList<qint64> ids;
        for (int r = 0; r < lista->rowCount(); ++r) ids << lista->value(r, "SEQUENCIAL_PEDIDO").toLongLong();
        return ids;
    }

    // An order of company `empresa` issued today with one free item.
    static void pedidoDeHoje(qint64 id, int empresa = 1, const QString& situacao = "L", const QVariant& sintegra = {}) {
        // The defaults give an order for the pending list: company 1, situation "L", no registry
        // result. Passing "B" as sintegra moves it to the inconsistent list, and "C" as situacao
        // makes it a cancelled order.
        PedidoTeste p;
        p.id = id;
        p.empresa = empresa;
        p.situacao = situacao;
        p.sintegra = sintegra;
        p.emissao = hojeServidor().toString(Qt::ISODate);
        inserePedido(p);
        // The item reuses the order's id, so items of different orders cannot collide. Its
        // quantity of 2 is what the pending grid's test expects to see as a weight of 2,00.
        insereItem(id, {.id = id, .quantidade = 2});
    }

    // The file travels as hex so that its bytes, line ends included, pass through the SQL text
    // unchanged: "ROTA 1\r\n" is sent as 524f544120310d0a. An empty array is stored as NULL,
    // meaning a plan without a file, so this helper cannot store a file of zero length. Name and
    // file are filled in by one arg call, which keeps a percent sign in the name from being taken
    // for a placeholder.
    static void planoDeHoje(qint64 id, int empresa, const QString& nome = {}, const QByteArray& arquivo = {}) {
        owner(QString("INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, "
                      "data_importacao, nome_arquivo, situacao, arquivo) VALUES (%1, %2, kavro.sysdate(), %3, 'F', %4)")
                  .arg(id)
                  .arg(empresa)
                  .arg(literal(nome), arquivo.isEmpty() ? "NULL" : "decode('" + arquivo.toHex() + "', 'hex')"));
    }

    // Declared before the screen, so it exists before any screen opens and, members being
    // destroyed in reverse order, outlives it.
    ScriptedDialogs dialogos;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
};

TEST_F(TelaIntegracaoPedidosTest, PrimeiraExibicaoUsaADataDoServidor) {
    // The server is 400 days behind the workstation: the period follows the server.
    owner("SELECT kavro.define_deslocamento_relogio(interval '-400 days')");
    const QDate hoje = hojeServidor();
    // Proves that the shift took effect. If both clocks gave the same date, the checks below would
    // also pass for a screen that used the workstation's date.
    ASSERT_NE(hoje, QDate::currentDate());
    auto& t = abreTela();
    // With the workstation on day D the server is on D-400, so the period must run from D-430 to
    // D-400.
    EXPECT_EQ(t.edtDataInicial->date(), hoje.addDays(-30));
    EXPECT_EQ(t.edtDataFinal->date(), hoje);
    EXPECT_EQ(t.cmbEmpresa->count(), 3);
    EXPECT_EQ(t.codigoEmpresa(), 1);
    EXPECT_EQ(t.cmbEmpresa->currentText(), " 01 - Frigorífico Teste Um");
    EXPECT_EQ(t.pgPrincipal->currentWidget(), t.tabPedidos);
    EXPECT_EQ(t.pgPedidos->currentWidget(), t.tabPedidoPendente);
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
    EXPECT_FALSE(t.Q_Pedidos->isOpen()) << "the lists stay empty until the first search";
    EXPECT_EQ(t.lblJanela->text(), "<Todas>");
    EXPECT_FALSE(t.edtJanela->isEnabled());
    EXPECT_FALSE(t.btnJanela->isEnabled());
}

// The session's company is 3, which this user has no permission for. It is missing from the combo,
// so nothing is selected, the company code reads 0 and a search lists no orders instead of those
// of company 3.
TEST_F(TelaIntegracaoPedidosTest, EmpresaAtualSemPermissaoNaoEEscolhida) {
    exec("SELECT pkg_kavro.set_empresa(3)");
    auto& t = abreTela();
    EXPECT_EQ(t.cmbEmpresa->currentIndex(), -1);
    EXPECT_EQ(t.codigoEmpresa(), 0);
    EXPECT_EQ(t.cmbEmpresa->findData(3), -1);
    t.B_Localizar->click();
    EXPECT_TRUE(t.Q_Pedidos->isEmpty());
}

// What one planner layout must show. retorno covers both the return button and the "Roteirizados"
// page, cargaInicial the outer initial-load page, and the last two flags the tabs inside that
// page. Layout 0 matches no planner in the table and must get the neutral title.
struct CasoLayout {
    int layout;
    const char* titulo;
    const char* gerar;
    bool retorno, cargaInicial, produtosEClientes, veiculos;
};

TEST_F(TelaIntegracaoPedidosTest, TitulosEPaginasPorLayout) {
    const CasoLayout casos[] = {
        {1, "Integração Pedidos Roteirizador", "&Gerar", false, false, true, true},
        {2, "Integração Pedidos - Visilog", "&Gerar", true, false, true, true},
        {3, "Integração Pedidos Pathfind", "&Gerar", true, true, true, true},
        {4, "Integração Pedidos Ravex 2.0", "Enviar", true, true, false, true},
        {5, "Integração Pedidos Roadnet", "&Gerar", true, true, true, false},
        {0, "Integração Roteirização", "&Gerar", false, false, true, true},
    };
    for (const CasoLayout& c : casos) {
        SCOPED_TRACE(c.layout);
        owner(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1 WHERE codigo_empresa = 1").arg(c.layout));
        // The layout is read when the screen opens, so each case needs a screen of its own, opened
        // after the update.
        auto& t = abreTela();
        EXPECT_EQ(t.windowTitle(), c.titulo);
        EXPECT_EQ(t.B_Gerar->text(), c.gerar);
        EXPECT_EQ(naBarra(t.B_ProcessarRetorno), c.retorno);
        EXPECT_EQ(t.pgPedidos->isTabVisible(t.pgPedidos->indexOf(t.tabPedidoRoteirizado)), c.retorno);
        EXPECT_EQ(t.pgPrincipal->isTabVisible(t.pgPrincipal->indexOf(t.tbCargaInicial)), c.cargaInicial);
        // isTabVisible tells whether the tab itself is hidden, not whether it can be seen now.
        // That is why layouts 1 and 2 expect these inner tabs to be visible although the page
        // around them is hidden.
        EXPECT_EQ(t.pgCargaInicial->isTabVisible(t.pgCargaInicial->indexOf(t.tbProdutos)), c.produtosEClientes);
        EXPECT_EQ(t.pgCargaInicial->isTabVisible(t.pgCargaInicial->indexOf(t.tbCargaClientes)), c.produtosEClientes);
        EXPECT_EQ(t.pgCargaInicial->isTabVisible(t.pgCargaInicial->indexOf(t.tbVeiculos)), c.veiculos);
    }
}

TEST_F(TelaIntegracaoPedidosTest, TrocarDeEmpresaSegueOPlanejadorDaEmpresaEscolhida) {
    auto& t = abreTela();
    ASSERT_EQ(t.windowTitle(), "Integração Pedidos Roteirizador");
    escolheEmpresa(t, 2);
    EXPECT_EQ(t.windowTitle(), "Integração Pedidos Pathfind");
    EXPECT_TRUE(naBarra(t.B_ProcessarRetorno));
    EXPECT_TRUE(t.pgPedidos->isTabVisible(t.pgPedidos->indexOf(t.tabPedidoRoteirizado)));

    // On "Roteirizados", back to a company whose planner has no return: "Pendentes" comes to the front.
    t.pgPedidos->setCurrentWidget(t.tabPedidoRoteirizado);
    escolheEmpresa(t, 1);
    EXPECT_EQ(t.windowTitle(), "Integração Pedidos Roteirizador");
    EXPECT_FALSE(t.pgPedidos->isTabVisible(t.pgPedidos->indexOf(t.tabPedidoRoteirizado)));
    EXPECT_EQ(t.pgPedidos->currentWidget(), t.tabPedidoPendente);
    // "Roteirizados" disables the delivery-window filter. Being moved to "Pendentes" by the change
    // of company has to enable it again, just as a change of page by the user would.
    EXPECT_TRUE(t.cbJanela->isEnabled());
}

TEST_F(TelaIntegracaoPedidosTest, GerarSegueOPlanejadorDaEmpresaEscolhidaAgora) {
    // The screen opens on a Ravex company: "Enviar" sends; another company's planner exports.
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 4 WHERE codigo_empresa = 1");
    auto& t = abreTela();
    ASSERT_EQ(t.B_Gerar->text(), "Enviar");

    escolheEmpresa(t, 2);
    EXPECT_EQ(t.B_Gerar->text(), "&Gerar");
    // The question shows that the export path was taken, and answering No ends it there, before
    // anything is written.
    dialogos.answerNext(platform::ButtonNo);
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.messageTexts(),
              QStringList({"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?"}));

    escolheEmpresa(t, 1);
    EXPECT_EQ(t.B_Gerar->text(), "Enviar");
    EXPECT_EQ(t.windowTitle(), "Integração Pedidos Ravex 2.0");
    // Back on Ravex with no order ticked, the click must give the sending path's warning. It is
    // message 1, after the export's question at 0, and the total of two shows that no second
    // question was asked.
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.messageTexts().value(1), "É necessário selecionar ao menos um pedido. Por favor verifique.");
    EXPECT_EQ(dialogos.messages().size(), 2);
}

TEST_F(TelaIntegracaoPedidosTest, CredenciaisDoPlanejadorNuncaAparecemNaTela) {
    owner("UPDATE kavro_ven.parametros SET usuario_ws_visilog = 'usuario-ws-teste', "
          "senha_ws_visilog = 'senha-ws-teste' WHERE codigo_empresa = 1");
    pedidoDeHoje(7901);
    auto& t = abreTela();
    // The screen really has loaded the password. Without this check, finding no trace of it in the
    // texts below would prove nothing.
    ASSERT_EQ(t.Q_Parametros->value(0, "SENHA_WS_VISILOG").toString(), "senha-ws-teste");
    QStringList textos{t.windowTitle()};
    // Bringing each page to the front and searching fills its grid, so texts that appear only with
    // data are collected too.
    for (QWidget* pagina : {t.tabPedidoPendente, t.tabPedidosInconsistente, t.tabPedidoEnviado}) {
        t.pgPedidos->setCurrentWidget(pagina);
        t.B_Localizar->click();
        for (const QWidget* w : t.findChildren<QWidget*>()) {
            textos << w->toolTip() << w->windowTitle();
            if (auto* l = qobject_cast<const QLabel*>(w)) textos << l->text();
            if (auto* b = qobject_cast<const QAbstractButton*>(w)) textos << b->text();
            if (auto* c = qobject_cast<const QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
            // Cells are read from the model, not from what is painted, so the grid's hidden
            // columns are covered as well.
            if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model())
                for (int r = 0; r < v->model()->rowCount(); ++r)
                    for (int c = 0; c < v->model()->columnCount(); ++c)
                        textos << v->model()->index(r, c).data().toString();
        }
    }
    // SetUp restores the layout but not these columns, so they are cleared here for the tests that
    // follow.
    owner("UPDATE kavro_ven.parametros SET usuario_ws_visilog = NULL, senha_ws_visilog = NULL");
    EXPECT_TRUE(textos.filter("usuario-ws-teste").isEmpty());
    EXPECT_TRUE(textos.filter("senha-ws-teste").isEmpty());
}

// Company 4 has no parameter row, hence no planner to follow: the title stays that of company 1,
// and "&Gerar" stops at a message naming the company before the progress panel is shown.
TEST_F(TelaIntegracaoPedidosTest, EmpresaSemParametrosDeixaATelaComoEstavaERecusaGerar) {
    auto& t = abreTela();
    escolheEmpresa(t, 4);
    EXPECT_EQ(t.windowTitle(), "Integração Pedidos Roteirizador");
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList({"Os parâmetros de venda da empresa 4 não estão cadastrados."}));
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
}

// The parameters could not be read while the server was away: the user is told the connection
// was lost, never that the company lacks parameters, and once the server is back the actions
// read them and work.
TEST_F(TelaIntegracaoPedidosTest, ConexaoPerdidaNaoCulpaOsParametrosEVoltaComOServidor) {
    auto& t = abreTela();
    const QString perdida = platform::kMensagemConexaoPerdida;
    // Ends the session the screen is using, so its next query meets a lost connection. ServerAway
    // then keeps the server out of reach until the end of the block.
    endServerSession(db);
    {
        ServerAway fora;
        escolheEmpresa(t, 2);
        t.B_Gerar->click();
        t.B_Localizar->click();
        // One message for each action: choosing the company, "&Gerar" and the search. None of them
        // may fail silently or report twice.
        EXPECT_EQ(dialogos.messageTexts(), QStringList({perdida, perdida, perdida}));
        EXPECT_FALSE(t.pnlProgressBar->isVisible());
    }
    dialogos.clear();
    t.pgPedidos->setCurrentWidget(t.tabPedidosInconsistente);  // a search, and "&Gerar" does nothing here
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList());
    EXPECT_TRUE(t.Q_Parametros->isOpen());
    // The choice of company 2 was made while its parameters could not be read. Finding its row
    // here shows that a later action read them for the company chosen, not for the one the screen
    // opened on.
    EXPECT_EQ(t.Q_Parametros->value(0, "CODIGO_EMPRESA").toInt(), 2);
    EXPECT_TRUE(naBarra(t.B_ProcessarRetorno)) << "the Pathfind planner of company 2 is followed";
}

// One order per destination: 7001 is pending, 7002 is blocked by the registry, 7003 was sent and
// then cancelled, 7004 was sent, and 7005 belongs to company 2. Layout 3 is needed for the
// "Roteirizados" page to exist for company 1.
TEST_F(TelaIntegracaoPedidosTest, CadaPaginaPesquisaSuaLista) {
    pedidoDeHoje(7001);
    pedidoDeHoje(7002, 1, "L", "B");
    pedidoDeHoje(7003, 1, "C");
    insereIntegracao(7003, "E", "L");
    pedidoDeHoje(7004, 1, "L");
    insereIntegracao(7004, "E", "L");
    pedidoDeHoje(7005, 2);
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 3 WHERE codigo_empresa = 1");
    planoDeHoje(90, 1);
    auto& t = abreTela();

    t.B_Localizar->click();
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({7001}));
    // A search fills the list of the page in front and leaves the inconsistent orders unopened,
    // yet it loads the route plans as well, as the next check shows.
    EXPECT_FALSE(t.Q_PedidosInconsistente->isOpen());
    EXPECT_EQ(t.qryRetorno->rowCount(), 1);

    // There is no click on the search button here: changing the page runs the search by itself.
    t.pgPedidos->setCurrentWidget(t.tabPedidosInconsistente);
    EXPECT_EQ(pedidos(t.Q_PedidosInconsistente), QList<qint64>({7002}));
    EXPECT_EQ(t.cxGridInconsistentes->dataModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Motivo");

    t.pgPedidos->setCurrentWidget(t.tabPedidoEnviado);
    EXPECT_EQ(pedidos(t.Q_PedidosEnviados), QList<qint64>({7003, 7004}));
    // The cancelled order is red, the other black.
    const platform::DataSetModel* enviados = t.cxGridEnviados->dataModel();
    EXPECT_EQ(enviados->data(enviados->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(enviados->data(enviados->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    t.pgPedidos->setCurrentWidget(t.tabPedidoRoteirizado);
    EXPECT_FALSE(t.cbJanela->isEnabled());
    EXPECT_FALSE(t.edtJanela->isEnabled());
    EXPECT_EQ(t.qryRetorno->value(0, "ID_RETORNO_ROTEIRIZADOR").toInt(), 90);

    // Another company lists its own orders.
    t.pgPedidos->setCurrentWidget(t.tabPedidoPendente);
    escolheEmpresa(t, 2);
    t.B_Localizar->click();
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({7005}));
    EXPECT_TRUE(t.qryRetorno->isEmpty());
}

TEST_F(TelaIntegracaoPedidosTest, GradePendentesMostraAsColunasDaLista) {
    pedidoDeHoje(7101);
    auto& t = abreTela();
    t.B_Localizar->click();
    const platform::DataSetModel* m = t.cxGridPendentes->dataModel();
    QStringList visiveis;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!t.cxGridPendentes->isColumnHidden(c)) visiveis << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The first heading is empty because column 0 holds the tick box. The order of the list is the
    // order on screen, since hidden columns are skipped and the rest taken from left to right.
    EXPECT_EQ(visiveis, QStringList({"", "Pedido", "Romaneio", "Razão Social", "Nome Fantasia", "Bairro", "Cidade",
                                     "Vendedor", "Setor Entrega", "Emissão", "Entrega", "Peso", "Volumes",
                                     "Região Venda"}));
    // Every other field of the list is there, hidden, for whoever reads the grid's row.
    EXPECT_GE(m->columnOf("CONSULTA_SEFAZ"), 0);
    EXPECT_TRUE(t.cxGridPendentes->isColumnHidden(m->columnOf("CONSULTA_SEFAZ")));
    EXPECT_EQ(m->data(m->index(0, m->columnOf("TOTAL_PESO")), Qt::DisplayRole).toString(), "2,00");
    EXPECT_EQ(m->data(m->index(0, m->columnOf("DATA_EMISSAO")), Qt::DisplayRole).toString(),
              hojeServidor().toString("dd/MM/yyyy"));
}

TEST_F(TelaIntegracaoPedidosTest, FiltroDeJanelaDeEntrega) {
    pedidoDeHoje(7201);
    pedidoDeHoje(7202);
    owner("UPDATE kavro_fin.cliente SET id_janela_entrega = 2 WHERE codigo_cliente = 100");
    // Moves 7202 to a customer without a window, so that filtering by window 2 can tell the two
    // orders apart.
    owner("UPDATE kavro_ven.pedido SET codigo_cliente = 101 WHERE sequencial_pedido = 7202");
    auto& t = abreTela();

    t.cbJanela->click();
    EXPECT_TRUE(t.edtJanela->isEnabled());
    EXPECT_TRUE(t.btnJanela->isEnabled());

    // Ticked with 0 lists every order.
    t.B_Localizar->click();
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({7201, 7202}));

    t.edtJanela->setValue(2);
    // Setting the value from code does not leave the field, and the description is looked up when
    // the field is left, so the signal is sent by hand.
    emit t.edtJanela->exited();
    EXPECT_EQ(t.lblJanela->text(), "Manhã");
    t.B_Localizar->click();
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({7201}));

    // An inactive window typed by hand: no description, and it still filters.
    t.edtJanela->setValue(9);
    emit t.edtJanela->exited();
    EXPECT_EQ(t.lblJanela->text(), "");
    t.B_Localizar->click();
    EXPECT_TRUE(t.Q_Pedidos->isEmpty());

    t.cbJanela->click();
    EXPECT_EQ(t.edtJanela->Value(), 0);
    EXPECT_EQ(t.lblJanela->text(), "<Todas>");
    EXPECT_FALSE(t.edtJanela->isEnabled());
    t.B_Localizar->click();
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({7201, 7202}));
    // Customers are created once for the whole suite and SetUp does not touch them, so a window
    // left here would leak into later tests.
    owner("UPDATE kavro_fin.cliente SET id_janela_entrega = NULL");
}

TEST_F(TelaIntegracaoPedidosTest, PesquisaDeJanelaPorF3) {
    // The search form is a global that the screen expects to find, so the test creates it before
    // F3 is pressed, then deletes it and clears the pointer at the end so that no later test
    // reaches a dead form.
    frame::F_PesquisaGlobal5 = new frame::TF_PesquisaGlobal5;
    auto& t = abreTela();
    t.cbJanela->click();
    QStringList listadas;
    // Runs in place of the user while the form is open: it notes the rows offered, then accepts
    // row 2. The rows are "<Todas>", "Manhã" and "Tarde", so the field must receive window 3. The
    // inactive window 9 must not be offered.
    dialogos.onModal([&](QDialog& d) {
        auto& pesquisa = static_cast<frame::TF_PesquisaGlobal5&>(d);
        for (int r = 0; r < pesquisa.Query->rowCount(); ++r) listadas << pesquisa.Query->value(r, 0).toString();
        pesquisa.DBGrid1->setCurrentIndex(pesquisa.model->index(2, 0));
        return int(QDialog::Accepted);
    });
    t.edtJanela->setFocus();
    QTest::keyClick(t.edtJanela, Qt::Key_F3);
    EXPECT_EQ(dialogos.modalShown(), QList<QString>({"F_PesquisaGlobal5"}));
    EXPECT_EQ(listadas, QStringList({"<Todas>", "Manhã", "Tarde"}));
    EXPECT_EQ(t.edtJanela->Value(), 3);
    EXPECT_EQ(t.lblJanela->text(), "Tarde");

    // Cancelled: back to every window.
    t.btnJanela->click();
    EXPECT_EQ(t.edtJanela->Value(), 0);
    EXPECT_EQ(t.lblJanela->text(), "<Todas>");

    // With the filter off, F3 does nothing.
    t.cbJanela->click();
    t.edtJanela->setFocus();
    QTest::keyClick(t.edtJanela, Qt::Key_F3);
    // Still two forms, the one opened by F3 and the one opened by the button: the last key press
    // opened nothing.
    EXPECT_EQ(dialogos.modalShown().size(), 2);
    delete frame::F_PesquisaGlobal5;
    frame::F_PesquisaGlobal5 = nullptr;
}

TEST_F(TelaIntegracaoPedidosTest, BotoesDeSelecao) {
    pedidoDeHoje(7301);
    pedidoDeHoje(7302);
    pedidoDeHoje(7303);
    auto& t = abreTela();
    t.B_Localizar->click();
    // Reads the ticks from the dataset, not from the grid, because the dataset is shared by the
    // check box and the selection buttons. From 0,1,0 an inversion must give 1,0,1.
    auto marcas = [&] {
        QList<int> m;
        for (int r = 0; r < t.Q_Pedidos->rowCount(); ++r) m << t.Q_Pedidos->value(r, "SELECIONADO").toInt();
        return m;
    };
    // A tick by the grid's check box.
    auto* modelo = t.cxGridPendentes->dataModel();
    modelo->setData(modelo->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(marcas(), QList<int>({0, 1, 0}));
    t.b_InverterSelecao->click();
    EXPECT_EQ(marcas(), QList<int>({1, 0, 1}));
    t.b_SelecionarTodos->click();
    EXPECT_EQ(marcas(), QList<int>({1, 1, 1}));
    t.b_DesmarcarTodos->click();
    EXPECT_EQ(marcas(), QList<int>({0, 0, 0}));
    // Ticks are never written: a new search clears them.
    t.b_SelecionarTodos->click();
    t.B_Localizar->click();
    EXPECT_EQ(marcas(), QList<int>({0, 0, 0}));
}

// Changing the page has already listed order 7401, so the silence that follows comes from the page
// itself and not from an empty list.
TEST_F(TelaIntegracaoPedidosTest, GerarEmInconsistentesNaoFazNada) {
    pedidoDeHoje(7401, 1, "L", "B");
    auto& t = abreTela();
    t.pgPedidos->setCurrentWidget(t.tabPedidosInconsistente);
    t.B_Gerar->click();
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(), 0);
}

TEST_F(TelaIntegracaoPedidosTest, EnviarSemPedidoMarcadoAvisaENaoEnvia) {
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 4 WHERE codigo_empresa = 1");
    pedidoDeHoje(7501);
    auto& t = abreTela();
    ASSERT_EQ(t.B_Gerar->text(), "Enviar");
    // On any page, also before a search.
    t.pgPedidos->setCurrentWidget(t.tabPedidosInconsistente);
    t.B_Gerar->click();
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(dialogos.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(dialogos.messages()[0].text, "É necessário selecionar ao menos um pedido. Por favor verifique.");
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
}

// A company without a monitoring API: the monitoring screen shows why nothing was sent.
TEST_F(TelaIntegracaoPedidosTest, EnviarComPedidoMarcadoNaoFingeQueEnviou) {
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 4 WHERE codigo_empresa = 1");
    pedidoDeHoje(7601);
    auto& t = abreTela();
    t.B_Localizar->click();
    t.b_SelecionarTodos->click();
    t.B_Gerar->click();
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_EQ(dialogos.modalShown(), QStringList({"F_IntegracaoMonitoramentoViagens"}));
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(), 0);
    // The ticked order went to key list 1 for the send.
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 1 AND numero = 7601").toInt(), 1);
}

// The registry check's screen comes before the export's question (its own tests drive it).
TEST_F(TelaIntegracaoPedidosTest, GerarComConsultaSefazExigidaAbreAConsultaAntesDaExportacao) {
    pedidoDeHoje(7651);
    // Category 2 is what makes this order need the registry check; without it the export's
    // question would come up directly.
    owner("UPDATE kavro_ven.pedido SET id_categoria_pedido = 2 WHERE sequencial_pedido = 7651");
    QTemporaryDir pasta;
    owner(QString("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = %1 WHERE codigo_empresa = 1")
              .arg(literal(pasta.path())));
    auto& t = abreTela();
    t.B_Localizar->click();
    t.b_SelecionarTodos->click();
    // The answer is queued before the click because the click returns only after both the registry
    // screen and the question have been dealt with.
    dialogos.answerNext(platform::ButtonNo);
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.modalShown(), QStringList({"F_ConsultaClienteSefazMultiSelecao"}));
    EXPECT_EQ(dialogos.messageTexts(),
              QStringList({"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?"}));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(), 0);
    owner("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = NULL");
}

// Undoing a route plan from the "Roteirizados" page. Each test fixes the planner's layout and the
// scripted answer, clicks the undo button, and compares the messages with what is left in the plan
// table. It is a suite of its own, so the inherited registers are set up through the guard in
// SetUpTestSuite.
class DesfazerRotaTest : public TelaIntegracaoPedidosTest {
protected:
    TF_IntegracaoPedidosRoteirizacao& telaNosRoteirizados(int layout) {
        owner(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1 WHERE codigo_empresa = 1").arg(layout));
        planoDeHoje(91, 1);
        auto& t = abreTela();
        // Showing the page runs its search, so plan 91 is listed and can be undone without another
        // step.
        t.pgPedidos->setCurrentWidget(t.tabPedidoRoteirizado);
        EXPECT_EQ(t.qryRetorno->rowCount(), 1);
        return t;
    }
    static int planos() { return scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador").toInt(); }
};

TEST_F(DesfazerRotaTest, RespostaNaoNaoMudaNada) {
    auto& t = telaNosRoteirizados(3);
    dialogos.answerNext(platform::ButtonNo);
    t.btnExcluirRota->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList({"Deseja desfazer a rota importada pelo sistema?"}));
    EXPECT_EQ(planos(), 1);
}

TEST_F(DesfazerRotaTest, RotaDesfeitaSaiDaLista) {
    auto& t = telaNosRoteirizados(3);
    dialogos.answerNext(platform::ButtonYes);
    t.btnExcluirRota->click();
    EXPECT_EQ(dialogos.messageTexts(),
              QStringList({"Deseja desfazer a rota importada pelo sistema?", "Processo desfazer rota concluído."}));
    EXPECT_EQ(planos(), 0);
    EXPECT_TRUE(t.qryRetorno->isEmpty());
}

TEST_F(DesfazerRotaTest, RotaRecusadaFicaComOMotivo) {
    // Makes the database refuse the undo with this reason. The plan has to stay listed, and the
    // list must be read again for the reason to appear in INCONSISTENCIAS.
    owner("UPDATE kavro_ven.desfazer_roteirizados_teste SET recusar = true, motivo = 'Romaneio já expedido.'");
    auto& t = telaNosRoteirizados(5);
    dialogos.answerNext(platform::ButtonYes);
    t.btnExcluirRota->click();
    EXPECT_EQ(dialogos.messageTexts(),
              QStringList({"Deseja desfazer a rota importada pelo sistema?",
                           "A rota não pode ser desfeita, verifique o motivo no campo inconsistências."}));
    ASSERT_EQ(t.qryRetorno->rowCount(), 1);
    EXPECT_EQ(t.qryRetorno->value(0, "INCONSISTENCIAS").toString(), "Romaneio já expedido.");
}

// On Ravex the user is still asked, but a Yes leads to a refusal by the screen: the plan stays and
// no reason is recorded in it, unlike a refusal by the database.
TEST_F(DesfazerRotaTest, RavexRecusaEPara) {
    auto& t = telaNosRoteirizados(4);
    dialogos.answerNext(platform::ButtonYes);
    t.btnExcluirRota->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList({"Deseja desfazer a rota importada pelo sistema?",
                                                    "Processo desfazer rota Ravex não permitido."}));
    EXPECT_EQ(planos(), 1);
    EXPECT_TRUE(scalar("SELECT inconsistencias FROM kavro_ven.retorno_roteirizador").isNull());
}

TEST_F(DesfazerRotaTest, ListaVaziaNaoPergunta) {
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 3 WHERE codigo_empresa = 1");
    auto& t = abreTela();
    t.pgPedidos->setCurrentWidget(t.tabPedidoRoteirizado);
    t.btnExcluirRota->click();
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_F(TelaIntegracaoPedidosTest, ArquivoDeRetornoAbertoComoTextoNumaPastaPrivada) {
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 3 WHERE codigo_empresa = 1");
    planoDeHoje(92, 1);
    // A hostile-looking name, with a path that climbs out of its folder and a script's extension.
    // The copy must end up as "retorno.sh.txt": last path part kept, text extension added.
    planoDeHoje(93, 1, "..\\..\\rotas\\retorno.sh", "HEADER 1\r\nPOLY abc\r\n");
    auto& t = abreTela();
    t.pgPedidos->setCurrentWidget(t.tabPedidoRoteirizado);
    ASSERT_EQ(t.qryRetorno->rowCount(), 2);

    // The view button follows the current row, so moving from plan 92 to plan 93 must switch it
    // from disabled to enabled.
    t.cxGridRota->setCurrentIndex(t.cxGridRota->dataModel()->index(0, 0));
    EXPECT_FALSE(t.btnVisualizarArq->isEnabled()) << "plan 92 has no stored file";
    t.cxGridRota->setCurrentIndex(t.cxGridRota->dataModel()->index(1, 0));
    EXPECT_TRUE(t.btnVisualizarArq->isEnabled());

    t.btnVisualizarArq->click();
    ASSERT_EQ(dialogos.openedFiles().size(), 1);
    const QFileInfo aberto(dialogos.openedFiles()[0]);
    EXPECT_EQ(aberto.fileName(), "retorno.sh.txt");
    EXPECT_TRUE(aberto.absolutePath().startsWith(QDir::tempPath() + "/kavro-retorno-"));
    // Masks out the permission bits that must be absent, namely execution by anyone and reading by
    // other users, and expects nothing to remain.
    EXPECT_EQ(QFile::permissions(aberto.filePath()) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ReadOther),
              QFile::Permissions());
    QFile arquivo(aberto.filePath());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("HEADER 1\r\nPOLY abc\r\n"));

    // Viewing it again replaces the copy; the folder goes with the screen.
    t.btnVisualizarArq->click();
    EXPECT_EQ(dialogos.openedFiles()[1], aberto.filePath());
    // Destroys the screen early, before TearDown, to check that the temporary folder is removed
    // along with it.
    tela.reset();
    EXPECT_FALSE(QFileInfo::exists(aberto.absolutePath()));
}

TEST_F(TelaIntegracaoPedidosTest, ArquivoDeRetornoSemVisualizadorAvisaOndeFicouACopia) {
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 3 WHERE codigo_empresa = 1");
    planoDeHoje(94, 1, "RETORNO_94.TXT", "ROTA 1\r\n");
    auto& t = abreTela();
    t.pgPedidos->setCurrentWidget(t.tabPedidoRoteirizado);
    t.cxGridRota->setCurrentIndex(t.cxGridRota->dataModel()->index(0, 0));
    // Opening the copy will fail. The screen must then say where the copy is and leave it there,
    // because the user is told to open it by hand while the screen is open.
    dialogos.setDesktopHasViewer(false);

    t.btnVisualizarArq->click();
    ASSERT_EQ(dialogos.openedFiles().size(), 1);
    const QString copia = dialogos.openedFiles()[0];
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(dialogos.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(dialogos.messages()[0].text,
              "O arquivo de retorno foi gravado em " + copia + ", mas nenhum programa para visualizá-lo pôde ser "
              "aberto. Abra-o com um editor de texto enquanto esta tela estiver aberta.");
    QFile arquivo(copia);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << "the copy the message names is there";
    EXPECT_EQ(arquivo.readAll(), QByteArray("ROTA 1\r\n"));
}

// Both kinds of slash separate folders, and the last part is kept. A name already ending in .txt,
// in either case, stays as it is, while another ending gets .txt added: "rota.exe" becomes
// "rota.exe.txt". A leading dot is dropped, so ".bashrc" gives "bashrc.txt". When nothing is left,
// as with "..\" or an empty name, the result is "retorno.txt".
TEST_F(TelaIntegracaoPedidosTest, NomesSegurosDoArquivoDeRetorno) {
    using routing::VisualizarArquivoRetorno;
    EXPECT_EQ(VisualizarArquivoRetorno::nomeSeguro("RETORNO_PATHFIND.TXT"), "RETORNO_PATHFIND.TXT");
    EXPECT_EQ(VisualizarArquivoRetorno::nomeSeguro("C:\\Rotas\\ret.txt"), "ret.txt");
    EXPECT_EQ(VisualizarArquivoRetorno::nomeSeguro("/etc/../rota.exe"), "rota.exe.txt");
    EXPECT_EQ(VisualizarArquivoRetorno::nomeSeguro("..\\"), "retorno.txt");
    EXPECT_EQ(VisualizarArquivoRetorno::nomeSeguro(""), "retorno.txt");
    EXPECT_EQ(VisualizarArquivoRetorno::nomeSeguro(".bashrc"), "bashrc.txt");
}

TEST_F(TelaIntegracaoPedidosTest, ImpressaoDosInconsistentes) {
    auto& t = abreTela();
    // No inconsistent order has been listed yet, so the button must warn and send nothing to the
    // printer.
    t.SpeedButton3->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList({"ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"}));
    EXPECT_EQ(dialogos.printCount(), 0);

    pedidoDeHoje(7701, 1, "L", "B");
    t.pgPedidos->setCurrentWidget(t.tabPedidosInconsistente);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("inconsistentes.pdf");
    dialogos.setPrintToPdf(pdf);
    t.SpeedButton3->click();
    EXPECT_EQ(dialogos.printCount(), 1);
    QProcess texto;
    // The text is read back from the PDF, with "-" sending it to standard output. This test needs
    // the pdftotext and pdfinfo programs on the machine.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished());
    const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(impresso.contains("Bloqueado na SEFAZ")) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains("7701"));
    EXPECT_TRUE(impresso.contains("Motivo"));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
    // A4 is 297 by 210 mm; at 72 points to the inch that is 841.89 by 595.28, which rounds to 842
    // x 595. The longer side comes first because the page is landscape.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("842 x 595")) << "A4 landscape";
}

TEST_F(TelaIntegracaoPedidosTest, ExportacaoDasListasParaPlanilha) {
    auto& t = abreTela();
    t.B_Localizar->click();
    t.btnExportaExcel->click();  // empty list: no file is asked for
    EXPECT_TRUE(dialogos.saveTitles.isEmpty());

    pedidoDeHoje(7801);
    // The order was added after the first search, so the list stays empty until it is searched
    // again.
    t.B_Localizar->click();
    QTemporaryDir pasta;
    const QString planilha = pasta.filePath("pendentes.xlsx");
    dialogos.nextSaveFileName(planilha);
    t.btnExportaExcel->click();
    EXPECT_TRUE(QFileInfo(planilha).size() > 0);
    EXPECT_EQ(dialogos.messageTexts(), QStringList({"Exportação do grid concluída."}));

    pedidoDeHoje(7802, 1, "C");
    insereIntegracao(7802, "E", "L");
    t.pgPedidos->setCurrentWidget(t.tabPedidoEnviado);
    const QString enviados = pasta.filePath("enviados.xls");
    dialogos.nextSaveFileName(enviados);
    t.SpeedButton1->click();
    // Only the presence of content is checked, not the format of the file. The .xls name here and
    // the .xlsx one above make sure that both extensions produce a file.
    EXPECT_TRUE(QFileInfo(enviados).size() > 0);
}

}  // namespace
}  // namespace kavro::test
