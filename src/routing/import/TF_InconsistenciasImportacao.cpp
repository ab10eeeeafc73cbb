/*
 * Builds the common inconsistency screen, a read-only grid over a list with an export button, and
 * runs file imports against that list. The constructor ties the grid's model to the screen's own
 * list. `importa` later passes the same list to the importer, so what the importer records is what
 * the grid shows and the button exports.
 */
#include "routing/import/TF_InconsistenciasImportacao.h"

#include "frame/GridExport.h"
#include "platform/HandlerGuard.h"
#include "routing/import/ModeloInconsistencias.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::routing {

namespace {

// `dono` becomes the Qt parent and so deletes the grid; the model is only referenced, and the
// caller keeps it.
QTableView* gradeInconsistencias(ModeloInconsistencias* modelo, QWidget* dono) {
    auto* grade = new QTableView(dono);
    grade->setObjectName("cxGridPendentes");
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    // The columns fill the grid's width and no more: the message takes what the others leave.
    QHeaderView* cabecalho = grade->horizontalHeader();
    cabecalho->setDefaultAlignment(Qt::AlignCenter);
    cabecalho->setSectionResizeMode(ModeloInconsistencias::ColunaPedido, QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(ModeloInconsistencias::ColunaPlaca, QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(ModeloInconsistencias::ColunaMensagem, QHeaderView::Stretch);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grade;
}

}  // namespace

TF_ListaInconsistenciasImportacao::TF_ListaInconsistenciasImportacao(const char* nome, const QString& titulo,
                                                                     QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(nome);
    setWindowTitle(titulo);
    // The flag is added to the existing ones; setting it alone would drop the window's type and
    // its other buttons.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(760, 420);

    // `qryInconsistencias` is a member, so it is already constructed when the model receives it
    // here.
    cxGridPendentesDBTV = new ModeloInconsistencias(qryInconsistencias, this);
    cxGridPendentesDBTV->setObjectName("cxGridPendentesDBTV");
    cxGridPendentes = gradeInconsistencias(cxGridPendentesDBTV, clientArea());

    pnlBotoes = new QWidget(clientArea());
    pnlBotoes->setObjectName("pnlBotoes");
    btnExportarExcel = new QToolButton(pnlBotoes);
    btnExportarExcel->setObjectName("btnExportarExcel");
    btnExportarExcel->setToolTip("Exportar");
    btnExportarExcel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnExportarExcel->setAutoRaise(true);
    auto* botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(2, 2, 2, 2);
    botoes->addWidget(btnExportarExcel);
    botoes->addStretch(1);

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the grid all spare height; the button row keeps its own.
    layout->addWidget(cxGridPendentes, 1);
    layout->addWidget(pnlBotoes);

    platform::onEvent(btnExportarExcel, &QToolButton::clicked, this, [this](auto&&...) { btnExportarExcelClick(); });
}

void TF_ListaInconsistenciasImportacao::btnExportarExcelClick() { frame::ExportaGridExcel(cxGridPendentes); }

TF_InconsistenciasImportacao::TF_InconsistenciasImportacao(const char* nome, const QString& titulo, QWidget* parent)
    : TF_ListaInconsistenciasImportacao(nome, titulo, parent) {}

// The freight mode and the toll expense type are read from the screen at this point, so they have
// to be set before the import starts.
double TF_InconsistenciasImportacao::importa(int codigoEmpresa,
                                             const std::function<double(const ContextoImportacao&)>& importacao) {
    ContextoImportacao contexto;
    contexto.codigoEmpresa = codigoEmpresa;
    contexto.fretePadrao = fretePadrao;
    contexto.idTipoDespesaPedagio = idTipoDespesaPedagio;
    // The importer fills the screen's list through this pointer.
    contexto.inconsistencias = &qryInconsistencias;
    // Declared before the import runs and destroyed after it, on a return as well as on an
    // exception, so the change it brackets spans the importer's writes.
    ModeloInconsistencias::Alteracao alteracao(*cxGridPendentesDBTV);
    return importacao(contexto);
}

}  // namespace kavro::routing
