/*
 * Runs the screen where a company's orders are searched and prepared for its route planner. The
 * constructor builds the components, gives the lists their SQL and wires the events; data is read
 * once the window is shown, companies first and then the parameters of the chosen one. Those
 * parameters carry the layout code that decides buttons, pages and captions. A search reopens the
 * list of the front page with the company and dates on screen, and a change of company closes the
 * lists read for another one. Code that switches pages itself blocks the tab signals, because they
 * start searches.
 */
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "routing/CodigosLayout.h"

#include "frame/DatabaseProcedures.h"
#include "frame/TNumEdit.h"
#include "frame/ToolBarPanel.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "platform/MaximisedWindow.h"
#include "platform/UserAction.h"
#include "routing/import/TF_RoteirizadosDetalhes.h"
#include "routing/screen/ConsultasPedidos.h"
#include "routing/screen/GradesPedidos.h"
#include "routing/screen/PainelProgresso.h"
#include "routing/screen/SelecaoGrade.h"
#include "routing/screen/VisualizarArquivoRetorno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace kavro::routing {

TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao = nullptr;

namespace {
using platform::onAction;
using platform::onEvent;

// Used here only to pick the window title. This layout gets neither the return button and page nor
// the initial-load page.
constexpr int kLayoutRoteirizador = 1;

// Title until a company's parameters are read, and for layout codes apresentaLayout does not list.
constexpr const char* kTituloPadrao = "Integração Roteirização";

// A page shown or hidden without the change counting as the user's.
void defineVisivel(QTabWidget* paginas, QWidget* pagina, bool visivel) {
    // Hiding the tab in front makes Qt choose another one and emit currentChanged, which would run
    // the page-change handlers.
    const QSignalBlocker bloqueio(paginas);
    paginas->setTabVisible(paginas->indexOf(pagina), visivel);
}

// Brings a page to the front without emitting currentChanged. On pgPedidos that signal runs
// pgPedidosChange and with it a database search. Callers that need the window filter to match the
// new page call ajustaFiltroJanela themselves.
void ativaSemEvento(QTabWidget* paginas, QWidget* pagina) {
    const QSignalBlocker bloqueio(paginas);
    paginas->setCurrentWidget(pagina);
}
}  // namespace

// montaComponentes has to run before the setSql calls and the event wiring, which already use the
// components it creates. The lists only receive their SQL text here; they are opened later, by
// FormShow, page changes and searches.
TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(QWidget* parent)
    : TF_Single_Form5(parent), m_visualizador(std::make_unique<VisualizarArquivoRetorno>()) {
    setObjectName("F_IntegracaoPedidosRoteirizacao");
    setWindowTitle(kTituloPadrao);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    platform::openMaximised(*this);
    montaComponentes();
    Q_Empresa->setSql(sqlEmpresas());
    Q_Parametros->setSql(sqlParametros());
    Q_Pedidos->setSql(sqlPedidosPendentes());
    Q_PedidosInconsistente->setSql(sqlPedidosInconsistentes());
    Q_PedidosEnviados->setSql(sqlPedidosEnviados());
    qryRetorno->setSql(sqlRetornosRoteirizador());
    ligaEventos();
    ligaEventosCargaInicial();
    // The events are wired by now, so a plain setCurrentWidget could start a search before the
    // companies have been loaded.
    ativaSemEvento(pgPedidos, tabPedidoPendente);
    m_detalhes = new TF_RoteirizadosDetalhes(this);
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() {
    // Only the instance the global names clears it; destroying another instance leaves the pointer
    // as it is.
    if (F_IntegracaoPedidosRoteirizacao == this) F_IntegracaoPedidosRoteirizacao = nullptr;
}

// The buttons' actions take no click or key that arrives while one of them runs or is queued
// behind it (a double click runs "&Gerar" once); the lists, pages and fields react as usual.
void TF_IntegracaoPedidosRoteirizacao::ligaEventos() {
    onAction(B_Localizar, &QToolButton::clicked, this, [this](auto&&...) { B_LocalizarClick(); });
    onAction(B_Gerar, &QToolButton::clicked, this, [this](auto&&...) { B_GerarClick(); });
    onAction(B_ProcessarRetorno, &QToolButton::clicked, this, [this](auto&&...) { B_ProcessarRetornoClick(); });
    // activated comes only from a choice the user makes, even of the same company again, and
    // rereads the parameters. A change made by code reaches just the currentIndexChanged handler
    // below, which closes lists but leaves the parameters alone.
    onEvent(cmbEmpresa, &QComboBox::activated, this, [this](auto&&...) { cmbEmpresaCloseUp(); });
    // Any change of the company, the user's or not, takes the old company's lists away.
    onEvent(cmbEmpresa, &QComboBox::currentIndexChanged, this, [this](auto&&...) { fechaListasDeOutraEmpresa(); });
    onEvent(pgPedidos, &QTabWidget::currentChanged, this, [this](auto&&...) { pgPedidosChange(); });
    onEvent(pgPrincipal, &QTabWidget::currentChanged, this, [this](auto&&...) { pgPrincipalChange(); });
    onEvent(cbJanela, &QCheckBox::clicked, this, [this](auto&&...) { cbJanelaClick(); });
    onAction(btnJanela, &QToolButton::clicked, this, [this](auto&&...) { btnJanelaClick(); });
    onEvent(edtJanela, &frame::TNumEdit::exited, this, [this](auto&&...) { edtJanelaExit(); });
    // The data set and the shown rows are asked for at the click, not when wiring, so the buttons
    // act on what the grid shows at that moment. With the list still closed, alteraSelecao returns
    // without doing anything.
    auto selecao = [this](QToolButton* botao, platform::DataGridView* grade, ModoSelecao modo) {
        onAction(botao, &QToolButton::clicked, this,
                [grade, modo](auto&&...) { alteraSelecao(*grade->dataSet(), grade->shownRows(), modo); });
    };
    selecao(b_SelecionarTodos, cxGridPendentes, ModoSelecao::Marcar);
    selecao(b_DesmarcarTodos, cxGridPendentes, ModoSelecao::Desmarcar);
    selecao(b_InverterSelecao, cxGridPendentes, ModoSelecao::Inverter);
    selecao(b_SelecionarTodosEnviados, cxGridEnviados, ModoSelecao::Marcar);
    selecao(b_DesmarcarTodosEnviados, cxGridEnviados, ModoSelecao::Desmarcar);
    selecao(b_InverterSelecaoEnviados, cxGridEnviados, ModoSelecao::Inverter);

    onAction(btnExportaExcel, &QToolButton::clicked, this, [this](auto&&...) { btnExportaExcelClick(); });
    onAction(SpeedButton1, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton1Click(); });
    onAction(SpeedButton3, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton3Click(); });
    onAction(btnDetalhesRota, &QToolButton::clicked, this, [this](auto&&...) { btnDetalhesRotaClick(); });
    // Goes through the button instead of calling the handler: click() does nothing on a disabled
    // button, so a double click obeys the same condition as the button.
    onAction(cxGridRota, &QTableView::doubleClicked, this, [this](auto&&...) { btnDetalhesRota->click(); });
    onAction(btnExcluirRota, &QToolButton::clicked, this, [this](auto&&...) { btnExcluirRotaClick(); });
    onAction(btnVisualizarArq, &QToolButton::clicked, this, [this](auto&&...) { btnVisualizarArqClick(); });
    // The button follows both a move to another route plan and a reset of the whole list.
    connect(qryRetorno, &platform::DataSet::currentRowChanged, this, [this] { atualizaBotaoArquivoRetorno(); });
    connect(qryRetorno, &platform::DataSet::reset, this, [this] { atualizaBotaoArquivoRetorno(); });
}

// F3 in the window code opens the lookup, when the lookup button is enabled.
bool TF_IntegracaoPedidosRoteirizacao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtJanela && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        if (btnJanela->isEnabled()) btnJanela->click();
        // F3 is consumed even when the lookup button is disabled, so it does not reach the field
        // or the base class.
        return true;
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_IntegracaoPedidosRoteirizacao::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the dates and pages the user had; a show requested by the
    // program resets them.
    if (!event->spontaneous()) platform::runGuarded([this] { FormShow(); });
}

// The companies come first because abreParametros reads the code chosen in the combo. The date
// boxes count back from the server's date, not the workstation's: on 31 March the order period
// starts on 1 March (30 days), and the initial load's period reaches 360 days back.
void TF_IntegracaoPedidosRoteirizacao::FormShow() {
    abreEmpresas();
    abreParametros();
    const QDate hoje = frame::DataHoraServidor().date();
    edtDataInicial->setDate(hoje.addDays(-30));
    edtDataFinal->setDate(hoje);
    cxDtInicialCargaDados->setDate(hoje.addDays(-360));
    cxDtFinalCargaDados->setDate(hoje);
    ativaPaginasIniciais();
}

// Both switches are silent, so pgPedidosChange does not run: the window filter is adjusted by hand
// and no search starts.
void TF_IntegracaoPedidosRoteirizacao::ativaPaginasIniciais() {
    ativaSemEvento(pgPrincipal, tabPedidos);
    ativaSemEvento(pgPedidos, tabPedidoPendente);
    ajustaFiltroJanela();
    pnlProgressBar->hide();
}

// The companies the user may work with; the connection's current company is chosen when it is
// one of them, else none.
void TF_IntegracaoPedidosRoteirizacao::abreEmpresas() {
    Q_Empresa->close();
    Q_Empresa->open();
    // Clearing and filling the combo changes its index, as the first item added becomes current.
    // Without the blocker each such change would compare the open lists with a passing company;
    // the single check at the end uses the final choice.
    const QSignalBlocker bloqueio(cmbEmpresa);
    cmbEmpresa->clear();
    for (int linha = 0; linha < Q_Empresa->rowCount(); ++linha)
        cmbEmpresa->addItem(Q_Empresa->value(linha, "RAZAO_SOCIAL").toString(),
                            Q_Empresa->value(linha, "CODIGO_EMPRESA").toInt());
    const QVariant atual = frame::EmpresaAtual();
    // findData gives -1 for a company outside the list, the same index used when the connection
    // has no company.
    const int indice = atual.isNull() ? -1 : cmbEmpresa->findData(atual.toInt());
    cmbEmpresa->setCurrentIndex(indice);
    // Combo items are added in row order, so item n is row n of Q_Empresa and one index serves
    // both. Sorting the combo would break this here and in cmbEmpresaCloseUp.
    Q_Empresa->setCurrentRow(indice);
    fechaListasDeOutraEmpresa();
}

int TF_IntegracaoPedidosRoteirizacao::codigoEmpresa() const {
    return cmbEmpresa->currentIndex() < 0 ? 0 : cmbEmpresa->currentData().toInt();
}

// The old company's lists are closed before the parameters are read, so they are already gone if
// that read fails.
void TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp() {
    Q_Empresa->setCurrentRow(cmbEmpresa->currentIndex());
    fechaListasDeOutraEmpresa();
    abreParametros();
}

// A list belongs to the company in its own parameter, set when it was last opened. With lists read
// for company 3, choosing 5 closes them, while choosing 3 again keeps them. A new list that
// depends on the company needs an entry here, with the parameter name its SQL uses.
void TF_IntegracaoPedidosRoteirizacao::fechaListasDeOutraEmpresa() {
    const int empresa = codigoEmpresa();
    const std::pair<platform::DataSet*, const char*> listas[] = {
        {Q_Pedidos, "CODIGO_EMPRESA"},       {Q_PedidosInconsistente, "CODIGO_EMPRESA"},
        {Q_PedidosEnviados, "CODIGO_EMPRESA"}, {qryRetorno, "codigo_empresa"},
        {Q_CargaIinicialCliente, "CODIGO_EMPRESA"}};
    for (const auto& [lista, parametro] : listas)
        if (lista->isOpen() && lista->param(parametro).toInt() != empresa) lista->close();
    // The initial load searches its customers again before writing them.
    if (!Q_CargaIinicialCliente->isOpen()) m_clientesPesquisados = false;
}

void TF_IntegracaoPedidosRoteirizacao::abreParametros() {
    Q_Parametros->close();
    Q_Parametros->setParam("CODIGO_EMPRESA", codigoEmpresa());
    Q_Parametros->open();
    Q_ParametrosAfterOpen();
}

int TF_IntegracaoPedidosRoteirizacao::layoutExportacao() const {
    if (!Q_Parametros->isOpen() || Q_Parametros->isEmpty()) {
        // Tested first so that the message below has a chosen company to name; without a choice
        // the code would be 0.
        if (codigoEmpresa() == 0) throw AppError("Selecione a empresa.");
        throw AppError(QString("Os parâmetros de venda da empresa %1 não estão cadastrados.").arg(codigoEmpresa()));
    }
    return Q_Parametros->value(0, "LAYOUT_EXPORTACAO_DADOS").toInt();
}

// What the company's planner decides on the screen. A company without parameters leaves the
// screen as it was.
void TF_IntegracaoPedidosRoteirizacao::Q_ParametrosAfterOpen() {
    // Has to come before layoutExportacao, which throws when there is no parameters row.
    if (Q_Parametros->isEmpty()) return;
    const int layout = layoutExportacao();
    // Two separate abilities: Visilog returns routes but has no initial load, so it shows
    // tabPedidoRoteirizado and hides tbCargaInicial. Pathfind, Ravex and Roadnet have both, and
    // other layouts neither.
    const bool comRetorno = layout == kLayoutVisilog || layout == kLayoutPathfind || layout == kLayoutRavex ||
                            layout == kLayoutRoadnet;
    const bool comCargaInicial = layout == kLayoutPathfind || layout == kLayoutRavex || layout == kLayoutRoadnet;
    frame::setToolButtonVisible(B_ProcessarRetorno, comRetorno);
    // A page that is hidden cannot stay the one in front: back to the orders and "Pendentes".
    if (!comRetorno && pgPedidos->currentWidget() == tabPedidoRoteirizado) {
        ativaSemEvento(pgPedidos, tabPedidoPendente);
        ajustaFiltroJanela();
    }
    if (!comCargaInicial && pgPrincipal->currentWidget() == tbCargaInicial) {
        ativaSemEvento(pgPrincipal, tabPedidos);
        ativaSemEvento(pgPedidos, tabPedidoPendente);
        ajustaFiltroJanela();
    }
    // The tabs are hidden after the front page has been moved; hiding the current one first would
    // let Qt pick its replacement.
    defineVisivel(pgPedidos, tabPedidoRoteirizado, comRetorno);
    defineVisivel(pgPrincipal, tbCargaInicial, comCargaInicial);
    apresentaLayout(layout);
}

// Captions and initial-load pages follow the planner of the company chosen now.
void TF_IntegracaoPedidosRoteirizacao::apresentaLayout(int layout) {
    switch (layout) {
    case kLayoutRoteirizador: setWindowTitle("Integração Pedidos Roteirizador"); break;
    case kLayoutVisilog: setWindowTitle("Integração Pedidos - Visilog"); break;
    case kLayoutPathfind: setWindowTitle("Integração Pedidos Pathfind"); break;
    case kLayoutRavex: setWindowTitle("Integração Pedidos Ravex 2.0"); break;
    case kLayoutRoadnet: setWindowTitle("Integração Pedidos Roadnet"); break;
    default: setWindowTitle(kTituloPadrao); break;
    }
    const bool ravex = layout == kLayoutRavex;
    B_Gerar->setText(ravex ? "Enviar" : "&Gerar");
    btnCargaVeiculos->setText(ravex ? "Enviar" : "Gerar Carga");
    // The vehicle grid has a column set of its own for Ravex, so it is rebuilt whenever the layout
    // is presented.
    cxGridDBTableView1->setColumns(colunasCargaVeiculos(ravex));
    const bool roadnet = layout == kLayoutRoadnet;
    // Ravex keeps only the vehicles page, Roadnet the products and customers pages, and the other
    // layouts all three.
    defineVisivel(pgCargaInicial, tbProdutos, !ravex);
    defineVisivel(pgCargaInicial, tbCargaClientes, !ravex);
    defineVisivel(pgCargaInicial, tbVeiculos, !roadnet);
}

void TF_IntegracaoPedidosRoteirizacao::pgPrincipalChange() {
    if (pgPrincipal->currentWidget() == tabPedidos) {
        // Back on the orders: "Pendentes" in front, the window filter as that page wants it.
        ativaSemEvento(pgPedidos, tabPedidoPendente);
        ajustaFiltroJanela();
        return;
    }
    // Without a parameters row layoutExportacao would throw, so the captions and pages then stay
    // as they were.
    if (Q_Parametros->isOpen() && !Q_Parametros->isEmpty()) apresentaLayout(layoutExportacao());
    // Entering the initial load does not change the page inside pgCargaInicial, so the list of the
    // page already in front is opened from here.
    pgCargaInicialChange();
}

// A page the user opens is searched at once, without pressing the search button.
void TF_IntegracaoPedidosRoteirizacao::pgPedidosChange() {
    ajustaFiltroJanela();
    B_LocalizarClick();
}

// On "Roteirizados" the window filter does not apply; elsewhere its fields follow the check box.
void TF_IntegracaoPedidosRoteirizacao::ajustaFiltroJanela() {
    const bool roteirizados = pgPedidos->currentWidget() == tabPedidoRoteirizado;
    // The check box is disabled but keeps its tick, so leaving "Roteirizados" enables the window
    // fields again if it was ticked.
    cbJanela->setEnabled(!roteirizados);
    const bool ativo = !roteirizados && cbJanela->isChecked();
    edtJanela->setEnabled(ativo);
    btnJanela->setEnabled(ativo);
    lblJanela->setEnabled(ativo);
}

void TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick() {
    // The initial-load page has a search of its own, over its customer list.
    if (pgPrincipal->currentWidget() == tbCargaInicial) {
        // Reads the customers whichever initial-load page is in front.
        localizaCargaInicialClientes();
        return;
    }
    QWidget* pagina = pgPedidos->currentWidget();
    if (pagina == tabPedidoPendente) abreLista(Q_Pedidos);
    if (pagina == tabPedidosInconsistente) abreLista(Q_PedidosInconsistente);
    if (pagina == tabPedidoEnviado) abreLista(Q_PedidosEnviados);
    // The route plans are read again with every order search, whichever order page is in front; on
    // "Roteirizados" they are the only list read.
    abreRetornos();
    pnlProgressBar->hide();
    // Lets pending repaints through while clicks and keys stay queued, so no other action can
    // start from inside the search.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Serves the three order lists, whose SQL must therefore share these parameter names. The company
// set here is also what fechaListasDeOutraEmpresa later compares with the combo.
void TF_IntegracaoPedidosRoteirizacao::abreLista(platform::DataSet* lista) {
    lista->close();
    lista->setParam("CODIGO_EMPRESA", codigoEmpresa());
    lista->setParam("DATA_INICIAL", edtDataInicial->date());
    lista->setParam("DATA_FINAL", edtDataFinal->date());
    lista->setParam("ID_JANELA_ENTREGA", janelaEntregaFiltro());
    lista->open();
}

// Takes company and period only, as the delivery window does not apply to route plans.
void TF_IntegracaoPedidosRoteirizacao::abreRetornos() {
    qryRetorno->close();
    qryRetorno->setParam("codigo_empresa", codigoEmpresa());
    qryRetorno->setParam("data_inicial", edtDataInicial->date());
    qryRetorno->setParam("data_final", edtDataFinal->date());
    qryRetorno->open();
}

}  // namespace kavro::routing
