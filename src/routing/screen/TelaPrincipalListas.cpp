// Spreadsheet export of the order lists and the printout of the blocked orders.
#include "frame/GridExport.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/GridPrint.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QPrinter>

namespace kavro::routing {

void TF_IntegracaoPedidosRoteirizacao::btnExportaExcelClick() {
    fechaListasDeOutraEmpresa();
    if (Q_Pedidos->isOpen() && !Q_Pedidos->isEmpty()) frame::ExportaGridExcel(cxGridPendentes);
}

void TF_IntegracaoPedidosRoteirizacao::SpeedButton1Click() {
    fechaListasDeOutraEmpresa();
    if (Q_PedidosEnviados->isOpen() && !Q_PedidosEnviados->isEmpty()) frame::ExportaGridExcel(cxGridEnviados);
}

// A4 landscape, margins of 12.7 mm, header and footer bands of 6.35 mm, grey titles, columns
// fitted to the page width.
void TF_IntegracaoPedidosRoteirizacao::SpeedButton3Click() {
    fechaListasDeOutraEmpresa();
    if (!Q_PedidosInconsistente->isOpen() || Q_PedidosInconsistente->isEmpty()) {
        platform::ShowMessage(platform::MessageKind::Information,
                              "ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão");
        return;
    }
    platform::GridPrintLayout layout;
    layout.landscape = true;
    const QString titulo = "Pedidos Inconsistentes";
    platform::dialogs().printPreview(titulo, [this, titulo, layout](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        platform::paintGrid(printer, *cxGridInconsistentes, titulo, layout);
    });
}

}  // namespace kavro::routing
