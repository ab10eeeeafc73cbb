/*
 * Lists accounting inconsistencies in a read-only grid and prints them as a report. The
 * constructor binds one dataset to the grid through a model, hooks the footer to the dataset's
 * reset signal, and only then runs FormCreate, which prepares the report's heading texts and opens
 * the query. Printing reads the rows already held by that dataset, so the grid and the report
 * share one result and the query is not run again.
 */
#include "frame/TF_ProcessarContabilizacaoInconsistencia.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Dialogs.h"
#include "platform/GridFooter.h"
#include "platform/HandlerGuard.h"
#include "platform/Regional.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::frame {

namespace {
// DESCRICAO is a cut of the first 250 characters for the grid, while i.* still brings the whole
// descricao_erro, which Relatorio prints.
constexpr const char* kSql =
    "select i.*, substr(i.descricao_erro, 1, 250) DESCRICAO\n"
    "  from kavro_fis.inconsistencia_contabilizacao i\n"
    " order by i.data, i.especie";

// Must stay the position of CODIGO_EMPRESA in gridColumns, or the footer count moves under another
// column.
constexpr int kColunaEmpresa = 0;

QVector<platform::GridColumn> gridColumns() {
    auto column = [](const char* field, const char* caption, Qt::Alignment a = Qt::AlignLeft) {
        platform::GridColumn c;
        c.field = field;
        c.caption = QString::fromUtf8(caption);
        // Callers pass only the horizontal part; the vertical centring is added here for every
        // column.
        c.alignment = a | Qt::AlignVCenter;
        return c;
    };
    return {column("CODIGO_EMPRESA", "Empresa", Qt::AlignRight), column("DATA", "Data"),
            column("CHAVE", "Chave", Qt::AlignRight),           column("ESPECIE", "Espécie"),
            column("DOCUMENTO", "Documento"),                  column("DESCRICAO", "Descrição")};
}
}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName("F_ProcessarContabilizacaoInconsistencia");
    setWindowTitle("Inconsistências Contábeis");
    // The base constructor replaces the whole set of flags and leaves out maximize, so it is added
    // to the flags already in place.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(800, 500);

    B_Imprime = addToolButton("B_Imprime", "&Imprime", "Imprimir o relatório");

    Q_Inconsistencia = new platform::DataSet(this);
    Q_Inconsistencia->setObjectName("Q_Inconsistencia");
    Q_Inconsistencia->setSql(kSql);
    DS_Inconsistencia = new platform::DataSetModel(Q_Inconsistencia, this);
    DS_Inconsistencia->setColumns(gridColumns());
    cxGrid1 = new QTableView(clientArea());
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->setModel(DS_Inconsistencia);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // The grid's footer: the row count under Empresa.
    cxGrid1Rodape = new platform::GridFooter(cxGrid1, clientArea());
    cxGrid1Rodape->setObjectName("cxGrid1Rodape");
    lblTotal = cxGrid1Rodape->cell(kColunaEmpresa, Qt::AlignRight);
    lblTotal->setObjectName("lblTotal");
    auto* layout = new QVBoxLayout(clientArea());
    layout->setSpacing(0);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxGrid1Rodape);
    // Nothing else fills lblTotal, so this connection has to exist before FormCreate opens the
    // query.
    connect(Q_Inconsistencia, &platform::DataSet::reset, this, [this] { atualizaTotal(); });

    platform::onEvent(B_Imprime, &QToolButton::clicked, this, [this](auto&&...) { B_ImprimeClick(); });
    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString hoje = platform::Regional::formatDate(DataHoraServidor().date());
    // Both ends of the period are the server's current date, taken once when the screen is built.
    sPeriodoContabil = hoje + " a " + hoje;
    Q_Inconsistencia->open();
}

// The footer's format "Total:,0": the text "Total:" right before the count, thousands grouped.
void TF_ProcessarContabilizacaoInconsistencia::atualizaTotal() {
    // No decimals and grouping on: 1234 rows read "Total:1.234".
    lblTotal->setText("Total:" + platform::Regional::formatNumber(Q_Inconsistencia->rowCount(), 0, true));
}

// Copies the dataset's rows, in query order, into plain records for the report; with no rows the
// report gets an empty list.
InconsistenciaContabilReport TF_ProcessarContabilizacaoInconsistencia::Relatorio() const {
    QVector<InconsistenciaContabil> rows;
    for (int r = 0; r < Q_Inconsistencia->rowCount(); ++r) {
        rows << InconsistenciaContabil{Q_Inconsistencia->value(r, "CODIGO_EMPRESA"), Q_Inconsistencia->value(r, "DATA"),
                                       Q_Inconsistencia->value(r, "CHAVE"),
                                       Q_Inconsistencia->value(r, "ESPECIE").toString(),
                                       Q_Inconsistencia->value(r, "DOCUMENTO").toString(),
                                       Q_Inconsistencia->value(r, "DESCRICAO_ERRO").toString()};
    }
    return InconsistenciaContabilReport(rows, sEmpresaContabil, sPeriodoContabil,
                                        platform::dialogs().localNow());
}

// Straight to the printer, without preview.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    const InconsistenciaContabilReport report = Relatorio();
    // The lambda holds the local report by reference, so painting must end before this method
    // returns.
    platform::dialogs().print(InconsistenciaContabilReport::kTitulo, [&](QPrinter& printer) { report.paint(printer); });
}

}  // namespace kavro::frame
