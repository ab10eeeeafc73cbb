#pragma once
#include <QString>

class QAbstractItemModel;
class QTableView;

namespace kavro::frame {

// Asks for the spreadsheet to write ("Exportar dados do grid"); empty when cancelled or an
// existing file is not to be replaced.
QString SelecionaArquivoExportacao();

// Writes every row of the grid's model (hidden columns left out) to the file the user chooses,
// as .xls or .xlsx by its extension.
void ExportaGridExcel(QTableView* grid);

}  // namespace kavro::frame
