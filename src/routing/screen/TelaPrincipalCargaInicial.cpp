// The initial master-data load: the product, vehicle and customer lists, their ticks, and the
// files written for the planner (for Ravex, the ticked vehicles sent through the
// trip-monitoring screen).
#include "frame/DatabaseProcedures.h"
#include "routing/CodigosLayout.h"
#include "monitoring/screen/EntregaMonitoramento.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "platform/UserAction.h"
#include "routing/export/ConsultasRemessaPathfind.h"
#include "routing/export/PathfindArquivos.h"
#include "routing/export/PathfindVeiculos.h"
#include "routing/export/RoadnetArquivos.h"
#include "routing/screen/ConsultasCargaInicial.h"
#include "routing/screen/PainelProgresso.h"
#include "routing/screen/SelecaoGrade.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QTabWidget>
#include <QToolButton>
#include <exception>

namespace kavro::routing {

namespace {
using platform::onAction;
using platform::onEvent;

// Each selection has its own key, so storing the ticked vehicles leaves the stored families and
// groups alone, and the reverse.
constexpr int kChaveVeiculos = 2;
constexpr int kChaveFamiliasCargaInicial = 3;
constexpr int kChaveGruposCargaInicial = 4;

// The list's current row as it was when the load started, given back when it ends (the list
// may have been walked or reopened meanwhile).
class LinhaAtualPreservada {
public:
    // Holds a reference, so the list must outlive this object. The row is given back by the
    // destructor, which covers early returns and exceptions as well as the normal end.
    explicit LinhaAtualPreservada(platform::DataSet& lista) : m_lista(lista), m_linha(lista.currentRow()) {}
    ~LinhaAtualPreservada() {
        // A list reopened with fewer rows may no longer have the old one: row 7 is not restored in
        // a list of 5. With -1, no current row at the start, nothing is moved.
        if (m_linha >= 0 && m_linha < m_lista.rowCount()) m_lista.setCurrentRow(m_linha);
    }

private:
    platform::DataSet& m_lista;
    int m_linha;
};

QString legendaSelecao(ModoSelecao modo) {
    switch (modo) {
    case ModoSelecao::Desmarcar: return "Desmarcando registros...";
    case ModoSelecao::Marcar: return "Selecionando registros...";
    case ModoSelecao::Inverter: return "Invertendo seleção de registros...";
    }
    return {};
}

void abreSeFechada(platform::DataSet& lista) {
    if (!lista.isOpen()) lista.open();
}

// Only 1 counts as ticked; 0 and null do not.
bool marcada(const platform::DataSet& lista, int linha) { return lista.value(linha, "SELECIONADO").toInt() == 1; }

// The argument completes the sentence and brings its own article, as in "um veículo".
void operacaoNaoPermitida(const QString& oQue) {
    platform::ShowMessage(platform::MessageKind::Error,
                          "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos " + oQue +
                              ". Por favor verifique.");
}
}  // namespace

// Called from the constructor after the components exist. It assigns SQL without opening anything,
// so no query runs until a page is visited or a search or load is started.
void TF_IntegracaoPedidosRoteirizacao::ligaEventosCargaInicial() {
    qryProdutos->setSql(sqlProdutosCargaInicial());
    qryVeiculos->setSql(sqlVeiculosCargaInicial());
    Q_CargaIinicialCliente->setSql(sqlCargaInicialCliente());
    qryCargaInicialProduto->setSql(sqlCargaInicialProduto());
    qryRemessaVeiculo->setSql(sqlRemessaVeiculo());

    onEvent(pgCargaInicial, &QTabWidget::currentChanged, this, [this](auto&&...) { pgCargaInicialChange(); });
    // Unlike the order pages, these buttons go through alteraSelecaoGrade, which shows progress
    // while it works.
    auto selecao = [this](QToolButton* botao, platform::DataGridView* grade, ModoSelecao modo) {
        onAction(botao, &QToolButton::clicked, this, [this, grade, modo](auto&&...) { alteraSelecaoGrade(*grade, modo); });
    };
    selecao(btnSelecionarTodosProdutos, cxGridDBTableView2, ModoSelecao::Marcar);
    selecao(btnDesmarcarTodosProdutos, cxGridDBTableView2, ModoSelecao::Desmarcar);
    selecao(btnInverterSelecaoProdutos, cxGridDBTableView2, ModoSelecao::Inverter);
    selecao(btnSelecionarTodosVeiculos, cxGridDBTableView1, ModoSelecao::Marcar);
    selecao(btnDesmarcarTodosVeiculos, cxGridDBTableView1, ModoSelecao::Desmarcar);
    selecao(btnInverterSelecaoVeiculos, cxGridDBTableView1, ModoSelecao::Inverter);
    onAction(btnCargaProdutos, &QToolButton::clicked, this, [this](auto&&...) { btnCargaProdutosClick(); });
    onAction(btnCargaVeiculos, &QToolButton::clicked, this, [this](auto&&...) { btnCargaVeiculosClick(); });
    onAction(SpeedButton2, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton2Click(); });
}

// The product and vehicle lists open on the first visit of their page and then keep their ticks.
void TF_IntegracaoPedidosRoteirizacao::pgCargaInicialChange() {
    // The customers page opens nothing here, as its list needs the company and dates that
    // localizaCargaInicialClientes sets. The handler is also called by pgPrincipalChange, for the
    // page already in front.
    QWidget* pagina = pgCargaInicial->currentWidget();
    if (pagina == tbProdutos) abreSeFechada(*qryProdutos);
    if (pagina == tbVeiculos) abreSeFechada(*qryVeiculos);
}

// Ticks, unticks or inverts the rows the grid shows (its filter and order), one at a time, with
// the progress panel following.
void TF_IntegracaoPedidosRoteirizacao::alteraSelecaoGrade(platform::DataGridView& grade, ModoSelecao modo) {
    // Taken once before the first change, so the walk does not depend on what the grid shows while
    // ticks are changing.
    const QVector<int> linhas = grade.shownRows();
    // Positions start at 0, so the maximum is one less than the count: 5 rows give 4, which the
    // last avanca(4) reaches.
    pnlProgressBar->inicia(linhas.size() - 1, legendaSelecao(modo));
    if (QWidget* foco = focusWidget()) foco->clearFocus();
    // Avoids repainting the grid for each row. Both ways out have to switch updates on again, or
    // the grid would stay frozen.
    grade.setUpdatesEnabled(false);
    try {
        for (int posicao = 0; posicao < linhas.size(); ++posicao) {
            // One row per call, so the bar can advance between rows.
            alteraSelecao(*grade.dataSet(), {linhas[posicao]}, modo);
            pnlProgressBar->avanca(posicao);
        }
    } catch (const std::exception& erro) {
        // Rows changed before the error keep their new tick, as nothing here reverts them.
        grade.setUpdatesEnabled(true);
        pnlProgressBar->legenda(QString());
        pnlProgressBar->oculta();
        platform::ShowMessage(platform::MessageKind::Error,
                              "Ocorreu o seguinte erro: " + QString::fromUtf8(erro.what()));
        return;
    }
    grade.setUpdatesEnabled(true);
    pnlProgressBar->legenda(QString());
    pnlProgressBar->oculta();
}

// Each ticked (family, group) is written as a pair; returns how many were ticked.
int TF_IntegracaoPedidosRoteirizacao::carregaProdutosSelecionados(const platform::DataSet& produtos) {
    // Cleared before the empty check, so a closed or empty list does not leave an earlier
    // selection stored.
    frame::LimpaClausulaIn(kChaveFamiliasCargaInicial);
    frame::LimpaClausulaIn(kChaveGruposCargaInicial);
    if (!produtos.isOpen() || produtos.isEmpty()) return 0;
    int marcados = 0;
    // Walks the list, not the grid, so a ticked row that the grid's filter hides is included.
    for (int linha = 0; linha < produtos.rowCount(); ++linha) {
        if (!marcada(produtos, linha)) continue;
        // The counter is raised before use and numbers the pairs from 1: with rows 0, 4 and 9
        // ticked, they go in as 1, 2 and 3, and 3 is returned.
        InsereParFamiliaGrupo(++marcados, produtos.value(linha, "CODIGO_FAMILIA").toLongLong(),
                              produtos.value(linha, "CODIGO_GRUPO").toLongLong());
    }
    return marcados;
}

// Replaces the stored vehicle selection with the ticked rows. A return of 0 covers a closed list,
// an empty one and one without ticks, and the caller refuses all three alike.
int TF_IntegracaoPedidosRoteirizacao::carregaVeiculosSelecionados() {
    frame::LimpaClausulaIn(kChaveVeiculos);
    if (!qryVeiculos->isOpen() || qryVeiculos->isEmpty()) return 0;
    int marcados = 0;
    for (int linha = 0; linha < qryVeiculos->rowCount(); ++linha) {
        if (!marcada(*qryVeiculos, linha)) continue;
        frame::InsereClausulaIn(kChaveVeiculos, qryVeiculos->value(linha, "CODIGO").toDouble());
        ++marcados;
    }
    return marcados;
}

void TF_IntegracaoPedidosRoteirizacao::localizaCargaInicialClientes() {
    Q_CargaIinicialCliente->close();
    Q_CargaIinicialCliente->setParam("CODIGO_EMPRESA", codigoEmpresa());
    Q_CargaIinicialCliente->setParam("DATA_FATURAMENTO_INICIAL", cxDtInicialCargaDados->date());
    Q_CargaIinicialCliente->setParam("DATA_FATURAMENTO_FINAL", cxDtFinalCargaDados->date());
    Q_CargaIinicialCliente->open();
    // Set after open, so a first search that throws does not count as done. After a later one that
    // fails, the list is left closed and fechaListasDeOutraEmpresa clears the flag.
    m_clientesPesquisados = true;
}

// Only Yes confirms; another answer cancels the load.
bool TF_IntegracaoPedidosRoteirizacao::confirmaCarga(const QString& pergunta) {
    return platform::dialogs().message(platform::MessageKind::Confirmation, pergunta,
                                       platform::ButtonYes | platform::ButtonNo,
                                       windowTitle()) == platform::ButtonYes;
}

// Reads row 0 without checking that it exists. The loads call layoutExportacao first, which throws
// when the company has no parameters; a new caller has to do the same.
QString TF_IntegracaoPedidosRoteirizacao::pastaExportacao() const {
    return Q_Parametros->value(0, "CAMINHO_GRAVACAO_ARQUIVO_EXP").toString();
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaProdutosClick() {
    if (!confirmaCarga("Deseja gerar a carga inicial dos produtos selecionados?")) return;
    // Declared before the list is touched, so the user's row comes back on each way out below.
    const LinhaAtualPreservada linhaAtual(*qryProdutos);
    pnlProgressBar->mostra();
    // The writers below are not handed the ticked rows, so the pairs must be stored before they
    // run.
    if (carregaProdutosSelecionados(*qryProdutos) < 1) {
        operacaoNaoPermitida("um registro");
        pnlProgressBar->oculta();
        return;
    }
    // Only Roadnet has a product writer of its own; the remaining layouts use Pathfind's.
    if (layoutExportacao() == kLayoutRoadnet)
        exportaProdutosRoadnet(pastaExportacao(), codigoEmpresa(), 1, *qryCargaInicialProduto, pnlProgressBar);
    else
        exportaProdutosPathfind(pastaExportacao(), codigoEmpresa(), 1, *qryCargaInicialProduto, pnlProgressBar);
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculosClick() {
    if (!confirmaCarga("Deseja gerar a carga inicial dos veículos selecionados?")) return;
    // Matters most for Ravex, where sending moves the current row from vehicle to vehicle and then
    // reopens the list.
    const LinhaAtualPreservada linhaAtual(*qryVeiculos);
    pnlProgressBar->mostra();
    if (carregaVeiculosSelecionados() == 0) {
        operacaoNaoPermitida("um veículo");
        pnlProgressBar->oculta();
        return;
    }
    // Ravex receives the vehicles by sending; the other layouts get a file from the Pathfind
    // writer.
    if (layoutExportacao() != kLayoutRavex) {
        exportaVeiculosPathfind(pastaExportacao(), codigoEmpresa(), *qryRemessaVeiculo, pnlProgressBar);
        return;
    }
    enviaVeiculosRavex();
}

// Each ticked vehicle, made the list's current row, is sent by the monitoring screen, which logs
// every call; the list is then read again (ticks cleared, new Ravex ids shown).
void TF_IntegracaoPedidosRoteirizacao::enviaVeiculosRavex() {
    // Lends the monitoring screen this screen's own lists, not copies, so the row made current in
    // the loop is the one it sees.
    monitoring::EntregaMonitoramento entrega;
    entrega.dono = this;
    entrega.codigoEmpresa = codigoEmpresa();
    entrega.parametrosRoteirizacao = Q_Parametros;
    entrega.qryVeiculos = qryVeiculos;
    try {
        monitoring::executaNaTelaMonitoramento(entrega, [this](monitoring::TF_IntegracaoMonitoramentoViagens& tela) {
            for (int linha = 0; linha < qryVeiculos->rowCount(); ++linha) {
                if (!marcada(*qryVeiculos, linha)) continue;
                qryVeiculos->setCurrentRow(linha);
                // Takes no vehicle as argument, so setCurrentRow has to come first.
                tela.btnEnviaCargaClick();
            }
        });
    } catch (...) {
        // The panel is hidden before the error goes on to the caller. The list is not read again
        // in this case, so the ticks remain.
        pnlProgressBar->oculta();
        throw;
    }
    pnlProgressBar->oculta();
    qryVeiculos->close();
    qryVeiculos->open();
}

// Every customer of the list is written, ticked or not. A list never searched is searched first
// with the date boxes, so the load never runs with unset dates.
void TF_IntegracaoPedidosRoteirizacao::SpeedButton2Click() {
    // Must precede the flag test. If the customers were read for company 3 and 5 is now chosen,
    // this closes the list and clears the flag, so the next line searches for 5.
    fechaListasDeOutraEmpresa();
    if (!m_clientesPesquisados) localizaCargaInicialClientes();
    // The panel shows only when it was already showing.
    ProgressoExportacao* progresso = pnlProgressBar->isVisible() ? pnlProgressBar : nullptr;
    // Decides the writer and also guards pastaExportacao, since it throws when there is no
    // parameters row.
    if (layoutExportacao() == kLayoutRoadnet)
        exportaClientesRoadnet(pastaExportacao(), codigoEmpresa(), *Q_CargaIinicialCliente, progresso);
    else
        exportaClientesPathfind(pastaExportacao(), codigoEmpresa(), *Q_CargaIinicialCliente, progresso);
    // Reads the customers again with the current date boxes, so the grid ends on a fresh list
    // after the writer has used it.
    localizaCargaInicialClientes();
}

}  // namespace kavro::routing
