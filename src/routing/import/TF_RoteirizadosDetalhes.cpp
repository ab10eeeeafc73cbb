/*
 * Shows the load lists of one planner return with their orders beneath them, and switches
 * cross-docking per load list by check box or for many rows by button. Showing the window binds
 * the return's id to both queries and opens them, then hides the columns the company does not use.
 * Both ways of switching end in `alteraCrossDocking`, which stores the change and then refreshes
 * either the orders or the row. `m_gravandoLinha` marks the screen's own writes to a row, so that
 * they are not taken for the user's edits.
 */
#include "routing/import/TF_RoteirizadosDetalhes.h"
#include "routing/CodigosLayout.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "platform/MasterDetailGrid.h"
#include "platform/MaximisedWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::routing {

namespace {
using platform::GridColumn;
using platform::onEvent;

constexpr const char* kCarregamentoJaIniciado = "Não é possível selecionar um Romaneio com o carregamento já iniciado!";

// The plan's load lists, one row each, with their vehicle; CARREGAMENTO_INICIADO counts the item
// lots of the load list's orders (loading has started when there is any).
constexpr const char* kSqlRomaneios = R"SQL(SELECT RO.SEQUENCIAL_ROMANEIO,
       RO.DATA_SAIDA,
       CAST(RO.HORARIO_SAIDA AS TIME) AS HORA_SAIDA,
       E.NUMERO_PLACA,
       M.DESCRICAO AS MODELO,
       PR.DESCRICAO AS PROPRIETARIO,
       RO.ID_INTEGRACAO_RAVEX,
       COALESCE(RO.CROSS_DOCKING, 0) AS CROSS_DOCKING,
       (SELECT COUNT(*)
          FROM KAVRO_VEN.PEDIDO PC
          JOIN KAVRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = PC.SEQUENCIAL_PEDIDO
          JOIN KAVRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
         WHERE PC.SEQUENCIAL_ROMANEIO = RO.SEQUENCIAL_ROMANEIO) AS CARREGAMENTO_INICIADO
  FROM KAVRO_VEN.ROMANEIO RO
  LEFT JOIN KAVRO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = RO.CODIGO_VEICULO
  LEFT JOIN KAVRO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
  LEFT JOIN KAVRO_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO
 WHERE RO.SEQUENCIAL_ROMANEIO IN (SELECT P.SEQUENCIAL_ROMANEIO
                                    FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO R
                                    JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO
                                   WHERE R.ID_RETORNO_ROTEIRIZADOR = :id_retorno_roteirizador)
 ORDER BY RO.SEQUENCIAL_ROMANEIO)SQL";

// `SEQUENCIAL_ROMANEIO` has no column in the grid but must stay in the query: the master-detail
// grid matches orders to load lists by it.
constexpr const char* kSqlPedidos = R"SQL(SELECT P.SEQUENCIAL_PEDIDO,
       P.DATA_EMISSAO,
       C.RAZAO_SOCIAL,
       P.VALOR,
       P.ORDEM_CARREGAMENTO,
       P.SEQUENCIAL_ROMANEIO,
       P.ID_INTEGRACAO_RAVEX
  FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO R
  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO
  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
 WHERE R.ID_RETORNO_ROTEIRIZADOR = :id_retorno_roteirizador
 ORDER BY P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO)SQL";

// Only numeric columns get an alignment here; the others keep the default of `GridColumn`.
GridColumn coluna(const char* campo, const char* titulo, bool numero = false, int decimais = -1) {
    GridColumn c;
    c.field = campo;
    c.caption = titulo;
    if (numero) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.decimals = decimais;
    return c;
}

GridColumn caixaCrossDocking() {
    GridColumn c = coluna("CROSS_DOCKING", "Cross Docking");
    c.checkBox = true;
    c.alignment = Qt::AlignCenter;
    return c;
}

// `CARREGAMENTO_INICIADO` is left out of the columns on purpose of display only: the handlers read
// it from the data set, so the query still has to return it.
QVector<GridColumn> colunasRomaneios() {
    return {coluna("SEQUENCIAL_ROMANEIO", "Romaneio", true), caixaCrossDocking(),
            coluna("ID_INTEGRACAO_RAVEX", "ID Ravex"), coluna("DATA_SAIDA", "Data Saída"),
            coluna("HORA_SAIDA", "Hora Saída"), coluna("NUMERO_PLACA", "Placa"), coluna("MODELO", "Modelo"),
            coluna("PROPRIETARIO", "Proprietário")};
}

QVector<GridColumn> colunasPedidos() {
    return {coluna("SEQUENCIAL_PEDIDO", "Pedido", true), coluna("ID_INTEGRACAO_RAVEX", "ID Ravex"),
            coluna("DATA_EMISSAO", "Emissão"), coluna("RAZAO_SOCIAL", "Cliente"), coluna("VALOR", "Valor", true, 2),
            coluna("ORDEM_CARREGAMENTO", "Ordem", true)};
}

QToolButton* botao(QWidget* dono, const char* nome, const QString& texto, QStyle::StandardPixmap icone) {
    auto* b = new QToolButton(dono);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(texto);
    b->setIcon(dono->style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// Columns are found by field name, so reordering them does no harm; a field the model does not
// have is passed over.
void mostraColuna(platform::DataGridView* grade, const char* campo, bool visivel) {
    const int c = grade->dataModel()->columnOf(campo);
    if (c >= 0) grade->setColumnHidden(c, !visivel);
}

// Reads the first row. A missing, closed or empty data set, an unknown field and a null value all
// give 0, the same as a stored 0, so callers cannot tell these cases apart.
int parametroRoteirizadosDetalhes(const platform::DataSet* parametros, const char* campo) {
    if (!parametros || !parametros->isOpen() || parametros->isEmpty() || !parametros->hasField(campo)) return 0;
    return parametros->value(0, campo).toInt();
}
}  // namespace

// The components must exist before `ligaEventos` connects them. No query runs here; that waits for
// the first show, so `dsrRetorno` and `Q_Parametros` have to be set by then.
TF_RoteirizadosDetalhes::TF_RoteirizadosDetalhes(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName("F_RoteirizadosDetalhes");
    setWindowTitle("Pedidos Detalhes");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    platform::openMaximised(*this);
    montaComponentes();
    ligaEventos();
}

void TF_RoteirizadosDetalhes::montaComponentes() {
    qryRomaneios = new platform::DataSet(this);
    qryRomaneios->setObjectName("qryRomaneios");
    qryRomaneios->setSql(kSqlRomaneios);
    qryPedidos = new platform::DataSet(this);
    qryPedidos->setObjectName("qryPedidos");
    qryPedidos->setSql(kSqlPedidos);

    lblRetorno = new QLabel("Retorno: ", clientArea());
    lblRetorno->setObjectName("lblRetorno");
    lblRetorno->setTextFormat(Qt::PlainText);
    QFont destaque = lblRetorno->font();
    destaque.setBold(true);
    lblRetorno->setFont(destaque);

    // Both data sets have to exist by now. The first pair is the master and its key, the second
    // the detail and the field that points to that key.
    cxGridPedidos =
        new platform::MasterDetailGrid(qryRomaneios, "SEQUENCIAL_ROMANEIO", qryPedidos, "SEQUENCIAL_ROMANEIO", clientArea());
    cxGridPedidos->setObjectName("cxGridPedidos");
    cxGridPedidosDBTableView = cxGridPedidos->masterView();
    cxGridPedidosDBTableView->setObjectName("cxGridPedidosDBTableView");
    cxGridPedidosDBTableView->setColumns(colunasRomaneios());
    cxGridPedidosDBTableViewPedidos = cxGridPedidos->detailView();
    cxGridPedidosDBTableViewPedidos->setObjectName("cxGridPedidosDBTableViewPedidos");
    cxGridPedidosDBTableViewPedidos->setColumns(colunasPedidos());

    pnlBotoesSelecao = new QWidget(clientArea());
    pnlBotoesSelecao->setObjectName("pnlBotoesSelecao");
    b_SelecionarTodos = botao(pnlBotoesSelecao, "b_SelecionarTodos", "Selecionar Todos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = botao(pnlBotoesSelecao, "b_DesmarcarTodos", "Desmarcar Todos", QStyle::SP_DialogCancelButton);
    b_InverterSelecao = botao(pnlBotoesSelecao, "b_InverterSelecao", "Inverter Seleção", QStyle::SP_BrowserReload);
    auto* botoes = new QHBoxLayout(pnlBotoesSelecao);
    botoes->setContentsMargins(2, 2, 2, 2);
    for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) botoes->addWidget(b);
    botoes->addStretch(1);

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(lblRetorno);
    layout->addWidget(cxGridPedidos, 1);
    layout->addWidget(pnlBotoesSelecao);
}

void TF_RoteirizadosDetalhes::ligaEventos() {
    // Only the user's edits of the check box switch a load list; the screen's own writes to the
    // row (the walk of the buttons, a re-read) do not.
    onEvent(qryRomaneios, &platform::DataSet::valueChanged, this, [this](int linha, int coluna) {
        // Without the flag, a button's write to the check box would run the switch from here, and
        // the walk would then run it a second time.
        if (m_gravandoLinha || coluna != qryRomaneios->fieldIndex("CROSS_DOCKING")) return;
        cxGridPedidosDBTableViewCross_DockingPropertiesEditValueChanged(linha);
    });
    onEvent(b_SelecionarTodos, &QToolButton::clicked, this, [this](auto&&...) { b_SelecionarTodosClick(); });
    onEvent(b_DesmarcarTodos, &QToolButton::clicked, this, [this](auto&&...) { b_DesmarcarTodosClick(); });
    onEvent(b_InverterSelecao, &QToolButton::clicked, this, [this](auto&&...) { b_InverterSelecaoClick(); });
}

void TF_RoteirizadosDetalhes::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; they must not reload the lists.
    if (!event->spontaneous()) platform::runGuarded([this] { FormShow(); });
}

void TF_RoteirizadosDetalhes::FormShow() {
    lblRetorno->setText("Retorno: " + (idRetorno() > 0 ? QString::number(idRetorno()) : QString()));
    // Each data set is closed first, so that showing the screen again reads the return that is
    // current now. The orders open before the load lists, so the details are loaded when the
    // master rows arrive.
    qryPedidos->close();
    qryPedidosBeforeOpen();
    qryPedidos->open();
    qryRomaneios->close();
    qryRomaneiosBeforeOpen();
    qryRomaneios->open();
    apresentaParametros();
}

// Takes the id from the current row of `dsrRetorno`. With no data set, a closed one or no current
// row it gives 0, which the label shows as blank and both queries receive as their parameter.
qint64 TF_RoteirizadosDetalhes::idRetorno() const {
    if (!dsrRetorno || !dsrRetorno->isOpen() || dsrRetorno->eof()) return 0;
    return dsrRetorno->field("ID_RETORNO_ROTEIRIZADOR").toLongLong();
}

// Called explicitly ahead of each `open`; `ligaEventos` does not connect it to the data set, so a
// new `open` needs the call too.
void TF_RoteirizadosDetalhes::qryPedidosBeforeOpen() { qryPedidos->setParam("id_retorno_roteirizador", idRetorno()); }

void TF_RoteirizadosDetalhes::qryRomaneiosBeforeOpen() {
    qryRomaneios->setParam("id_retorno_roteirizador", idRetorno());
}

// The Ravex ids only for the Ravex layout; the switch and its buttons only for companies that
// work with cross-docking.
void TF_RoteirizadosDetalhes::apresentaParametros() {
    // With no parameters loaded, the value compared here is 0.
    const bool ravex = parametroRoteirizadosDetalhes(Q_Parametros, "LAYOUT_EXPORTACAO_DADOS") == kLayoutRavex;
    const bool crossDocking = parametroRoteirizadosDetalhes(Q_Parametros, "ROTEIRIZACAO_CROSSDOCKING") == 1;
    mostraColuna(cxGridPedidosDBTableView, "ID_INTEGRACAO_RAVEX", ravex);
    mostraColuna(cxGridPedidosDBTableViewPedidos, "ID_INTEGRACAO_RAVEX", ravex);
    mostraColuna(cxGridPedidosDBTableView, "CROSS_DOCKING", crossDocking);
    pnlBotoesSelecao->setVisible(crossDocking);
}

// The check box's new value is in the row already: 1 switches the load list on, anything else off.
void TF_RoteirizadosDetalhes::cxGridPedidosDBTableViewCross_DockingPropertiesEditValueChanged(int linha) {
    // The test uses the count last read into the row, which may be out of date, so it is repeated
    // after the switch. Only a row that is free both times returns quietly; the other paths end in
    // the warning.
    if (!carregamentoIniciado(linha)) {
        alteraCrossDocking(linha, qryRomaneios->value(linha, "CROSS_DOCKING").toInt() == 1);
        // Loading that started after the list was read is refused by the database; the row has
        // been read again and says so now.
        if (!carregamentoIniciado(linha)) return;
    } else {
        // The user's tick is already in the row, so the stored value is read back over it before
        // the warning appears.
        releRomaneio(linha);
    }
    platform::ShowMessage(platform::MessageKind::Warning, kCarregamentoJaIniciado);
    Abort();
}

// Load lists whose loading has started are passed over without a word.
void TF_RoteirizadosDetalhes::marcaCrossDockingTodos(int valor) {
    // The current row is put back after the walk. If a switch throws, the walk stops there and the
    // failing row stays current.
    const int foco = qryRomaneios->currentRow();
    // The rows are fetched once, before the first switch, and the loop keeps to that list.
    for (int linha : cxGridPedidosDBTableView->shownRows()) {
        if (carregamentoIniciado(linha)) continue;
        qryRomaneios->setCurrentRow(linha);
        // The row gets the new value before the switch, as it does after a user's edit; if the
        // switch is not carried out, `alteraCrossDocking` reads the stored value back.
        defineCrossDocking(linha, valor);
        alteraCrossDocking(linha, valor == 1);
    }
    qryRomaneios->setCurrentRow(foco);
}

void TF_RoteirizadosDetalhes::inverteCrossDocking() {
    const int foco = qryRomaneios->currentRow();
    for (int linha : cxGridPedidosDBTableView->shownRows()) {
        if (carregamentoIniciado(linha)) continue;
        qryRomaneios->setCurrentRow(linha);
        // Has to be read before `defineCrossDocking` overwrites it. Each row is inverted by
        // itself, so 1, 0, 0 becomes 0, 1, 1; a null counts as 0 and is switched on.
        const bool ativa = qryRomaneios->value(linha, "CROSS_DOCKING").toInt() == 0;
        defineCrossDocking(linha, ativa ? 1 : 0);
        alteraCrossDocking(linha, ativa);
    }
    qryRomaneios->setCurrentRow(foco);
}

// Expects the new value to be in the row already. After a change it reloads only the orders; after
// any other result, or an exception, it restores the row from the database.
void TF_RoteirizadosDetalhes::alteraCrossDocking(int linha, bool ativa) {
    const qint64 romaneio = qryRomaneios->value(linha, "SEQUENCIAL_ROMANEIO").toLongLong();
    ResultadoCrossDocking resultado;
    try {
        resultado = ativa ? ativaCrossDocking(romaneio) : desativaCrossDocking(romaneio);
    } catch (...) {
        // Nothing of the switch is stored: the row shows what is, when the database still answers.
        try {
            // A failure of this re-read is dropped, so that it does not hide the error that led
            // here.
            releRomaneio(linha);
        } catch (...) {
        }
        // Outside the inner handler, so it passes on the first exception and not one from the
        // re-read.
        throw;
    }
    if (resultado != ResultadoCrossDocking::Alterado) {
        // The re-read also refreshes `CARREGAMENTO_INICIADO`, which is how the check box's handler
        // finds out that loading has begun meanwhile.
        releRomaneio(linha);
        return;
    }
    // `qryRomaneios` is not reopened, so the row numbers held by a walk in progress stay valid.
    qryPedidos->close();
    qryPedidosBeforeOpen();
    qryPedidos->open();
}

// Looks at the row only and runs no query, so the answer is as old as the last read; a null count
// means not started.
bool TF_RoteirizadosDetalhes::carregamentoIniciado(int linha) const {
    return qryRomaneios->value(linha, "CARREGAMENTO_INICIADO").toInt() > 0;
}

void TF_RoteirizadosDetalhes::defineCrossDocking(int linha, const QVariant& valor) {
    // The guard restores the flag's former value on every way out, including an exception from
    // `setValue`; a flag left on would make the screen ignore the user's later edits.
    const QScopedValueRollback<bool> gravando(m_gravandoLinha, true);
    qryRomaneios->setValue(linha, "CROSS_DOCKING", valor);
}

void TF_RoteirizadosDetalhes::releRomaneio(int linha) {
    // Queried before the first write, so a failing query leaves the row as it was.
    const SituacaoRomaneio situacao = situacaoRomaneio(qryRomaneios->value(linha, "SEQUENCIAL_ROMANEIO").toLongLong());
    // Both writes below are the screen's own; unflagged, the one to `CROSS_DOCKING` would be taken
    // for a user's edit and start another switch.
    const QScopedValueRollback<bool> gravando(m_gravandoLinha, true);
    qryRomaneios->setValue(linha, "CROSS_DOCKING", situacao.crossDocking);
    qryRomaneios->setValue(linha, "CARREGAMENTO_INICIADO", situacao.carregamentoIniciado);
}

}  // namespace kavro::routing
