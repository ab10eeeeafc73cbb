/*
 * Copies what a table view holds into a one-sheet spreadsheet file. ExportaGridExcel first asks
 * for the target, then checks its extension, and only then reads the rows, so a cancelled or
 * refused file costs no reading. The sheet follows the grid as the user arranged it, with typed
 * values where the model gives access to its data set.
 */
#include "frame/GridExport.h"

#include "platform/DataSetModel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Spreadsheet.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace kavro::frame {

using namespace kavro::platform;

QString SelecionaArquivoExportacao() {
    const QString file = dialogs().saveFileName("Exportar dados do grid",
                                                "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
    if (file.isEmpty()) return QString();
    // Any answer other than Yes gives the same empty result as cancelling, so callers have one
    // case to test.
    if (QFileInfo::exists(file) &&
        dialogs().message(MessageKind::Confirmation, "Arquivo já existe. Deseja substituí-lo?", ButtonYes | ButtonNo) !=
            ButtonYes)
        return QString();
    return file;
}

namespace {
// The value of a cell in its own kind: the data set's value when the grid shows one, the shown
// text otherwise.
QVariant cellValue(const QAbstractItemModel& model, int row, int column) {
    if (const auto* dataModel = qobject_cast<const DataSetModel*>(&model)) {
        const GridColumn& col = dataModel->columns().at(column);
        // A column whose field the data set lacks exports as an invalid QVariant, which keeps the
        // later cells of the row in their places.
        if (dataModel->dataSet()->hasField(col.field)) return dataModel->dataSet()->value(row, col.field);
        return QVariant();
    }
    return model.data(model.index(row, column), Qt::DisplayRole);
}

// Every row of the grid's data, not only the page on screen; the grid's hidden columns stay out.
Sheet sheetOf(QTableView& grid) {
    const QAbstractItemModel& model = *grid.model();
    QList<int> columns;
    for (int c = 0; c < model.columnCount(); ++c)
        if (!grid.isColumnHidden(c)) columns << grid.horizontalHeader()->logicalIndex(grid.horizontalHeader()->visualIndex(c));
    // Puts the columns in screen order: if the user dragged column 2 to the front of 0, 1, 2, the
    // list becomes 2, 0, 1. Headers and cells both walk this list, so they stay aligned.
    std::sort(columns.begin(), columns.end(),
              [&](int a, int b) { return grid.horizontalHeader()->visualIndex(a) < grid.horizontalHeader()->visualIndex(b); });
    Sheet sheet;
    sheet.name = "Dados";
    for (int c : columns) sheet.headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c : columns) row << cellValue(model, r, c);
        sheet.rows << row;
    }
    return sheet;
}
}  // namespace

void ExportaGridExcel(QTableView* grid) {
    const QString file = SelecionaArquivoExportacao();
    if (file.isEmpty()) return;
    // Upper-casing makes the test ignore case: "dados.xlsx" gives ".XLSX". A name without a suffix
    // gives just "." and is refused below.
    const QString extension = "." + QFileInfo(file).suffix().toUpper();
    if (extension != ".XLS" && extension != ".XLSX")
        throw AppError("Extensão de arquivo não suportada!");
    const Sheet sheet = sheetOf(*grid);
    if (extension == ".XLS")
        writeXls(file, {sheet});
    else
        writeXlsx(file, {sheet});
    dialogs().message(MessageKind::Information, "Exportação do grid concluída.", ButtonOk);
}

}  // namespace kavro::frame
