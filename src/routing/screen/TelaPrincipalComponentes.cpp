// The main screen's components: tool bar, filter panel, the order pages with their grids and
// buttons, the initial-load page and the progress panel.
#include "frame/TNumEdit.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/screen/GradesPedidos.h"
#include "routing/screen/PainelProgresso.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::routing {

namespace {

// Builds the widget tree of the main screen and stores each part in a member that the click
// handlers use later, so montaComponentes has to run before them. It makes the tool buttons and
// data sets first, then the tabs, because each montaPagina or montaCarga method binds its grid to
// a data set that must already exist. The file-local helpers give every grid, button bar and page
// the same shape and an object name. Ownership follows Qt's parent chain: layouts and tab widgets
// adopt pieces that start without a parent or under the screen. No data set is opened and no
// signal is connected here.
template <typename T>
T* nomeado(T* componente, const char* nome) {
    componente->setObjectName(nome);
    return componente;
}

// Makes a flat tool button whose parent is at first the given owner; painelBotoes later moves it
// into its bar. The owner must not be null, because its style supplies the standard icon.
QToolButton* botaoComponentes(QWidget* dono, const char* nome, const QString& texto, const QString& dica,
                   QStyle::StandardPixmap icone) {
    auto* b = nomeado(new QToolButton(dono), nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setIcon(dono->style()->standardIcon(icone));
    b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// Lines the buttons up from left to right in the order of the list. The bar starts as a child of
// the owner and must still be put in a page's layout, or it would lie loose over the owner's top
// left corner.
QWidget* painelBotoes(QWidget* dono, const char* nome, std::initializer_list<QToolButton*> botoes) {
    auto* painel = nomeado(new QWidget(dono), nome);
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QToolButton* b : botoes) {
        // From here on the bar owns the button and deletes it, and no longer the screen it was
        // created under.
        b->setParent(painel);
        layout->addWidget(b);
    }
    // The stretch takes the spare width, which keeps the buttons at their own size on the left.
    layout->addStretch(1);
    return painel;
}

// Stacks a grid and its button bar without gaps. The page has no parent until addTab adopts it,
// and its layout makes the grid and the bar children of the page.
QWidget* pagina(QWidget* grade, QWidget* painel, bool painelEmBaixo) {
    auto* p = new QWidget;
    auto* layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar is added either before or after the grid, never twice: true puts it below (pending
    // and sent orders), false above (blocked orders and routes).
    if (!painelEmBaixo) layout->addWidget(painel);
    // Stretch factor 1 against the bar's 0 hands all extra height to the grid.
    layout->addWidget(grade, 1);
    if (painelEmBaixo) layout->addWidget(painel);
    return p;
}

// Binds a new grid to its list, so the list must have been created before the call. Two names are
// set: one on the grid widget and one on its data model, which lets either be found by object
// name.
platform::DataGridView* grade(platform::DataSet* lista, const char* nome, const char* nomeVisao,
                              const QVector<platform::GridColumn>& colunas) {
    auto* g = nomeado(new platform::DataGridView(lista), nome);
    g->dataModel()->setObjectName(nomeVisao);
    g->setColumns(colunas);
    return g;
}

}  // namespace

// Runs once for each screen: a second call would create all the components again, and Qt refuses a
// second layout on the client area.
void TF_IntegracaoPedidosRoteirizacao::montaComponentes() {
    B_Localizar = addToolButton("B_Localizar", "&Localizar", "Localizar Pedidos",
                                style()->standardIcon(QStyle::SP_FileDialogContentsView));
    addToolSeparator();
    B_Gerar = addToolButton("B_Gerar", "&Gerar", "Gerar Arquivo Exportação", style()->standardIcon(QStyle::SP_ArrowRight));
    addToolSeparator();
    B_ProcessarRetorno = addToolButton("B_ProcessarRetorno", "&Processar Retorno", "Processar Arquivo de Retorno",
                                       style()->standardIcon(QStyle::SP_ArrowLeft));

    // These six sets belong to the screen and are only created here. They have to precede the
    // pages below, since the grids of the four order pages receive their pointers at construction.
    Q_Empresa = nomeado(new platform::DataSet(this), "Q_Empresa");
    Q_Parametros = nomeado(new platform::DataSet(this), "Q_Parametros");
    Q_Pedidos = nomeado(new platform::DataSet(this), "Q_Pedidos");
    Q_PedidosInconsistente = nomeado(new platform::DataSet(this), "Q_PedidosInconsistente");
    Q_PedidosEnviados = nomeado(new platform::DataSet(this), "Q_PedidosEnviados");
    qryRetorno = nomeado(new platform::DataSet(this), "qryRetorno");

    pgPrincipal = nomeado(new QTabWidget(clientArea()), "pgPrincipal");
    tabPedidos = nomeado(new QWidget, "tabPedidos");
    auto* pedidosLayout = new QVBoxLayout(tabPedidos);
    pedidosLayout->setContentsMargins(0, 0, 0, 0);
    pedidosLayout->addWidget(montaFiltro());
    pgPedidos = nomeado(new QTabWidget(tabPedidos), "pgPedidos");
    // Each montaPagina method returns the same widget it stores in its member. B_GerarClick
    // compares currentWidget() with tabPedidoPendente and tabPedidoEnviado, so the tabs can change
    // order without changing what it does, but wrapping a page in another widget would break that
    // test.
    pgPedidos->addTab(montaPaginaPendentes(), "Pendentes");
    pgPedidos->addTab(montaPaginaInconsistentes(), "Inconsistentes");
    pgPedidos->addTab(montaPaginaEnviados(), "Enviados");
    pgPedidos->addTab(montaPaginaRoteirizados(), "Roteirizados");
    pedidosLayout->addWidget(pgPedidos, 1);
    pgPrincipal->addTab(tabPedidos, "Pedidos");
    // This call also creates the data sets of the initial load, among them qryVeiculos, which the
    // handover to the trip-monitoring screen needs even if this tab is never opened.
    pgPrincipal->addTab(montaCargaInicial(), "Carga Inicial");

    // The progress panel sits below the tabs and not inside a page, so it stays in view whichever
    // tab is current.
    pnlProgressBar = new PainelProgresso(clientArea());
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgPrincipal, 1);
    layout->addWidget(pnlProgressBar);
}

QWidget* TF_IntegracaoPedidosRoteirizacao::montaFiltro() {
    pnlTop = nomeado(new QWidget, "pnlTop");
    Label1 = nomeado(new QLabel("Empresa", pnlTop), "Label1");
    cmbEmpresa = nomeado(new QComboBox(pnlTop), "cmbEmpresa");
    cmbEmpresa->setMinimumWidth(240);
    // The box widens to fit its longest entry but never drops below the 240 pixels set above.
    cmbEmpresa->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Label3 = nomeado(new QLabel("Período", pnlTop), "Label3");
    edtDataInicial = nomeado(new QDateEdit(pnlTop), "edtDataInicial");
    edtDataFinal = nomeado(new QDateEdit(pnlTop), "edtDataFinal");
    for (QDateEdit* data : {edtDataInicial, edtDataFinal}) {
        data->setDisplayFormat("dd/MM/yyyy");
        data->setCalendarPopup(true);
    }
    // The check box starts unchecked, and janelaEntregaFiltro returns 0 for as long as it is,
    // whatever the code field holds.
    cbJanela = nomeado(new QCheckBox(" Janela Entrega", pnlTop), "cbJanela");
    edtJanela = nomeado(new frame::TNumEdit(pnlTop), "edtJanela");
    edtJanela->setAlignment(Qt::AlignRight);
    // Window codes are whole numbers: edtJanelaExit and janelaEntregaFiltro convert the value to
    // qint64, which would cut off a fraction.
    edtJanela->setDecimals(0);
    edtJanela->setShowSeparator(false);
    edtJanela->setMaximumWidth(80);
    btnJanela = nomeado(new QToolButton(pnlTop), "btnJanela");
    btnJanela->setText("...");
    btnJanela->setAutoRaise(true);
    // Without a focus policy the button is skipped by Tab and a click leaves the focus where it
    // was; btnJanelaClick then puts it in edtJanela itself.
    btnJanela->setFocusPolicy(Qt::NoFocus);
    lblJanela = nomeado(new QLabel("<Todas>", pnlTop), "lblJanela");
    // The label later shows descriptions read from the database. Plain text displays them, and the
    // angle brackets of <Todas>, exactly as written instead of reading them as markup.
    lblJanela->setTextFormat(Qt::PlainText);
    // Matches the unchecked box: cbJanelaClick enables these three together and disables them
    // again. The list type is spelled out because three different pointer classes cannot be
    // deduced as one.
    for (QWidget* w : std::initializer_list<QWidget*>{edtJanela, btnJanela, lblJanela}) w->setEnabled(false);

    auto* layout = new QHBoxLayout(pnlTop);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Label1);
    layout->addWidget(cmbEmpresa);
    layout->addSpacing(16);
    layout->addWidget(Label3);
    layout->addWidget(edtDataInicial);
    layout->addWidget(edtDataFinal);
    layout->addSpacing(16);
    layout->addWidget(cbJanela);
    layout->addWidget(edtJanela);
    layout->addWidget(btnJanela);
    layout->addWidget(lblJanela);
    layout->addStretch(1);
    return pnlTop;
}

QWidget* TF_IntegracaoPedidosRoteirizacao::montaPaginaPendentes() {
    cxGridPendentes = grade(Q_Pedidos, "cxGridPendentes", "cxGridPendentesDBTV", colunasPendentes());
    // The row colouring reads the same list the grid shows. The pending page passes only situation
    // "C", whereas the sent page passes "C" and "R".
    cxGridPendentes->dataModel()->setRowColour(corPorSituacao(Q_Pedidos, {"C"}));
    b_SelecionarTodos = botaoComponentes(this, "b_SelecionarTodos", "", "Selecionar Todos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = botaoComponentes(this, "b_DesmarcarTodos", "", "Desmarcar Todos", QStyle::SP_DialogCancelButton);
    b_InverterSelecao = botaoComponentes(this, "b_InverterSelecao", "", "Inverter Seleção", QStyle::SP_BrowserReload);
    btnExportaExcel = botaoComponentes(this, "btnExportaExcel", "", "Gerar arquivo de Conferência no Excel",
                            QStyle::SP_DialogSaveButton);
    pnlBotoesSelecao = painelBotoes(this, "pnlBotoesSelecao",
                                    {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, btnExportaExcel});
    tabPedidoPendente = nomeado(pagina(cxGridPendentes, pnlBotoesSelecao, true), "tabPedidoPendente");
    return tabPedidoPendente;
}

// The only handler behind this page's bar prints the list, so there are no selection buttons and
// no row colouring, and the bar goes above the grid.
QWidget* TF_IntegracaoPedidosRoteirizacao::montaPaginaInconsistentes() {
    cxGridInconsistentes =
        grade(Q_PedidosInconsistente, "cxGridInconsistentes", "cxGridInsocnsistentesDBTV", colunasInconsistentes());
    SpeedButton3 = botaoComponentes(this, "SpeedButton3", "Imprimir", "Imprimir", QStyle::SP_FileIcon);
    pnlBarraInconsistentes = painelBotoes(this, "pnlBarraInconsistentes", {SpeedButton3});
    tabPedidosInconsistente =
        nomeado(pagina(cxGridInconsistentes, pnlBarraInconsistentes, false), "tabPedidosInconsistente");
    return tabPedidosInconsistente;
}

QWidget* TF_IntegracaoPedidosRoteirizacao::montaPaginaEnviados() {
    cxGridEnviados = grade(Q_PedidosEnviados, "cxGridEnviados", "cxGridEnviadosDBTV", colunasEnviados());
    cxGridEnviados->dataModel()->setRowColour(corPorSituacao(Q_PedidosEnviados, {"C", "R"}));
    // The sent page has its own set of selection buttons, separate from those of the pending page,
    // so each set can act on its own list.
    b_SelecionarTodosEnviados =
        botaoComponentes(this, "b_SelecionarTodosEnviados", "", "Selecionar Todos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodosEnviados =
        botaoComponentes(this, "b_DesmarcarTodosEnviados", "", "Desmarcar Todos", QStyle::SP_DialogCancelButton);
    b_InverterSelecaoEnviados =
        botaoComponentes(this, "b_InverterSelecaoEnviados", "", "Inverter Seleção", QStyle::SP_BrowserReload);
    SpeedButton1 = botaoComponentes(this, "SpeedButton1", "", "Gerar arquivo de Conferência no Excel", QStyle::SP_DialogSaveButton);
    pnlBotoesSelecaoEnviados =
        painelBotoes(this, "pnlBotoesSelecaoEnviados",
                     {b_SelecionarTodosEnviados, b_DesmarcarTodosEnviados, b_InverterSelecaoEnviados, SpeedButton1});
    tabPedidoEnviado = nomeado(pagina(cxGridEnviados, pnlBotoesSelecaoEnviados, true), "tabPedidoEnviado");
    return tabPedidoEnviado;
}

QWidget* TF_IntegracaoPedidosRoteirizacao::montaPaginaRoteirizados() {
    cxGridRota = grade(qryRetorno, "cxGridRota", "cxGridRotaDBTableView1", colunasRoteirizados());
    // The columns share the full width of the grid equally, and in this mode the user cannot
    // resize them by dragging.
    cxGridRota->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    btnDetalhesRota = botaoComponentes(this, "btnDetalhesRota", "Visualizar Detalhes", "Visualizar Detalhes",
                            QStyle::SP_FileDialogDetailedView);
    btnExcluirRota = botaoComponentes(this, "btnExcluirRota", "Excluir Rota", "Excluir Rota", QStyle::SP_TrashIcon);
    btnVisualizarArq = botaoComponentes(this, "btnVisualizarArq", "Visualizar Arquivo de Retorno", "Visualizar Arquivo de Retorno",
                             QStyle::SP_FileIcon);
    // Starts disabled and ignores clicks until it is explicitly enabled.
    btnVisualizarArq->setEnabled(false);
    Panel1 = painelBotoes(this, "Panel1", {btnDetalhesRota, btnExcluirRota, btnVisualizarArq});
    tabPedidoRoteirizado = nomeado(pagina(cxGridRota, Panel1, false), "tabPedidoRoteirizado");
    return tabPedidoRoteirizado;
}

// The initial master-data load: a page each for products, vehicles and customers.
QWidget* TF_IntegracaoPedidosRoteirizacao::montaCargaInicial() {
    // Created before the three pages below, for the same reason as the order lists: qryProdutos,
    // qryVeiculos and Q_CargaIinicialCliente are each bound to a grid there. The other two sets
    // are not bound to a grid in these methods.
    qryProdutos = nomeado(new platform::DataSet(this), "qryProdutos");
    qryVeiculos = nomeado(new platform::DataSet(this), "qryVeiculos");
    Q_CargaIinicialCliente = nomeado(new platform::DataSet(this), "Q_CargaIinicialCliente");
    qryCargaInicialProduto = nomeado(new platform::DataSet(this), "qryCargaInicialProduto");
    qryRemessaVeiculo = nomeado(new platform::DataSet(this), "qryRemessaVeiculo");

    tbCargaInicial = nomeado(new QWidget, "tbCargaInicial");
    pgCargaInicial = nomeado(new QTabWidget(tbCargaInicial), "pgCargaInicial");
    pgCargaInicial->addTab(montaCargaProdutos(), "Produtos");
    pgCargaInicial->addTab(montaCargaVeiculos(), "Veículos");
    pgCargaInicial->addTab(montaCargaClientes(), "Clientes");
    auto* layout = new QVBoxLayout(tbCargaInicial);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgCargaInicial);
    return tbCargaInicial;
}

namespace {
// Keeps caption, tooltip and icon the same on the three load pages; only the owner and the object
// name differ.
QToolButton* botaoGerarCarga(QWidget* dono, const char* nome) {
    return botaoComponentes(dono, nome, "Gerar Carga", "Gerar Carga", QStyle::SP_DialogSaveButton);
}

// "Gerar Carga" above the grid, the three selection buttons below it.
QWidget* paginaCarga(const char* nome, QWidget* topo, QWidget* grade, QWidget* selecao) {
    auto* p = nomeado(new QWidget, nome);
    auto* layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topo);
    layout->addWidget(grade, 1);
    // A null selection bar is allowed and simply leaves the grid as the last item, as on the
    // customers page.
    if (selecao) layout->addWidget(selecao);
    return p;
}
}  // namespace

QWidget* TF_IntegracaoPedidosRoteirizacao::montaCargaProdutos() {
    // The grid and its data model carry the same object name on the load pages, so a search by
    // name must also give the type to tell them apart.
    cxGridDBTableView2 = grade(qryProdutos, "cxGridDBTableView2", "cxGridDBTableView2", colunasCargaProdutos());
    btnCargaProdutos = botaoGerarCarga(this, "btnCargaProdutos");
    btnSelecionarTodosProdutos =
        botaoComponentes(this, "btnSelecionarTodosProdutos", "", "Selecionar Todos", QStyle::SP_DialogApplyButton);
    btnDesmarcarTodosProdutos =
        botaoComponentes(this, "btnDesmarcarTodosProdutos", "", "Desmarcar Todos", QStyle::SP_DialogCancelButton);
    btnInverterSelecaoProdutos =
        botaoComponentes(this, "btnInverterSelecaoProdutos", "", "Inverter Seleção", QStyle::SP_BrowserReload);
    // The two bars are built as arguments, in an order C++ does not fix. That is harmless because
    // all four buttons already exist at this point.
    tbProdutos = paginaCarga(
        "tbProdutos", painelBotoes(this, "pnlCargaProdutos", {btnCargaProdutos}), cxGridDBTableView2,
        painelBotoes(this, "pnlSelecaoProdutos",
                     {btnSelecionarTodosProdutos, btnDesmarcarTodosProdutos, btnInverterSelecaoProdutos}));
    return tbProdutos;
}

QWidget* TF_IntegracaoPedidosRoteirizacao::montaCargaVeiculos() {
    // The number in the name does not follow the tab order: products use view 2, vehicles view 1
    // and customers view 3.
    cxGridDBTableView1 = grade(qryVeiculos, "cxGridDBTableView1", "cxGridDBTableView1", colunasCargaVeiculos(false));
    btnCargaVeiculos = botaoGerarCarga(this, "btnCargaVeiculos");
    btnSelecionarTodosVeiculos =
        botaoComponentes(this, "btnSelecionarTodosVeiculos", "", "Selecionar Todos", QStyle::SP_DialogApplyButton);
    btnDesmarcarTodosVeiculos =
        botaoComponentes(this, "btnDesmarcarTodosVeiculos", "", "Desmarcar Todos", QStyle::SP_DialogCancelButton);
    btnInverterSelecaoVeiculos =
        botaoComponentes(this, "btnInverterSelecaoVeiculos", "", "Inverter Seleção", QStyle::SP_BrowserReload);
    tbVeiculos = paginaCarga(
        "tbVeiculos", painelBotoes(this, "pnlCargaVeiculos", {btnCargaVeiculos}), cxGridDBTableView1,
        painelBotoes(this, "pnlSelecaoVeiculos",
                     {btnSelecionarTodosVeiculos, btnDesmarcarTodosVeiculos, btnInverterSelecaoVeiculos}));
    return tbVeiculos;
}

QWidget* TF_IntegracaoPedidosRoteirizacao::montaCargaClientes() {
    cxGridDBTableView3 =
        grade(Q_CargaIinicialCliente, "cxGridDBTableView3", "cxGridDBTableView3", colunasCargaClientes());
    // This bar is laid out by hand because painelBotoes accepts only tool buttons, and here labels
    // and date fields stand beside the button. The children are created directly under it, so none
    // has to be moved.
    auto* topo = nomeado(new QWidget, "pnlCargaClientes");
    SpeedButton2 = botaoGerarCarga(topo, "SpeedButton2");
    lblClientesFaturamento = nomeado(new QLabel("Clientes com Fatramento entre", topo), "lblClientesFaturamento");
    cxDtInicialCargaDados = nomeado(new QDateEdit(topo), "cxDtInicialCargaDados");
    lblClientesFaturamentoE = nomeado(new QLabel("e", topo), "lblClientesFaturamentoE");
    cxDtFinalCargaDados = nomeado(new QDateEdit(topo), "cxDtFinalCargaDados");
    for (QDateEdit* data : {cxDtInicialCargaDados, cxDtFinalCargaDados}) {
        data->setDisplayFormat("dd/MM/yyyy");
        data->setCalendarPopup(true);
    }
    auto* layout = new QHBoxLayout(topo);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(SpeedButton2);
    layout->addSpacing(16);
    layout->addWidget(lblClientesFaturamento);
    layout->addWidget(cxDtInicialCargaDados);
    layout->addWidget(lblClientesFaturamentoE);
    layout->addWidget(cxDtFinalCargaDados);
    layout->addStretch(1);
    // Passes no selection bar: this page offers a billing period to narrow the customers, not
    // buttons to tick rows.
    tbCargaClientes = paginaCarga("tbCargaClientes", topo, cxGridDBTableView3, nullptr);
    return tbCargaClientes;
}

}  // namespace kavro::routing
