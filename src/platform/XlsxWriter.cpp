/*
 * Turns a list of sheets into the bytes of an .xlsx workbook. The sheets are checked against the
 * format's limits first; libxlsxwriter then builds the book in a temporary folder, and the closed
 * file is read back into memory. Cell formats belong to the workbook and are shared by its sheets,
 * so they are set up once, before the first cell is written. Failures surface as AppError, and the
 * target path is touched only after the whole workbook exists in memory.
 */
#include "platform/XlsxWriter.h"

#include "platform/Errors.h"
#include "platform/FileErrors.h"
#include "platform/SpreadsheetCells.h"
#include "platform/SpreadsheetFile.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <memory>

namespace kavro::platform {

using namespace spreadsheet;

namespace {

// Rows, then columns, as checkWorkbook receives them before the library is called.
Limits xlsxLimits() { return {1048576, 16384, QStringLiteral(".xlsx")}; }

void check(lxw_error error, const QString& what) {
    if (error != LXW_NO_ERROR)
        throw AppError(QStringLiteral("Erro ao montar a planilha (%1): %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

// Frees the workbook without writing it; this runs when an exception leaves xlsxWorkbookBytes
// before the close.
struct WorkbookDeleter {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookDeleter>;

// The formats point into the workbook, which owns them, so none may be used once it is closed or
// freed.
struct Formats {
    lxw_workbook* workbook;
    lxw_format* title;
    lxw_format* date;
    lxw_format* dateTime;
    QHash<QString, lxw_format*> own;  // the cells' own number formats, added on first use

    lxw_format* ownFormat(const QString& text) {
        // The lookup inserts a null pointer for a text not met before, and the reference lets the
        // new format land in the map. A thousand cells asking for "0.00" thus share one format.
        lxw_format*& format = own[text];
        if (!format) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, text.toUtf8().constData());
        }
        return format;
    }
};

Formats addFormats(lxw_workbook* workbook) {
    Formats formats{workbook, workbook_add_format(workbook), workbook_add_format(workbook), workbook_add_format(workbook), {}};
    format_set_bold(formats.title);
    format_set_num_format(formats.date, dateFormat);
    format_set_num_format(formats.dateTime, dateTimeFormat);
    return formats;
}

void writeCell(lxw_worksheet* worksheet, int row, int column, const Cell& cell, Formats& formats, bool title) {
    const auto r = lxw_row_t(row);
    const auto c = lxw_col_t(column);
    // A null format leaves the cell in the library's default style.
    lxw_format* own = cell.numberFormat.isEmpty() ? nullptr : formats.ownFormat(cell.numberFormat);
    switch (cell.kind) {
    case CellKind::Empty:
        return;
    case CellKind::Number:
        check(worksheet_write_number(worksheet, r, c, cell.number, own), QStringLiteral("número"));
        return;
    case CellKind::Date:
        check(worksheet_write_number(worksheet, r, c, cell.number, own ? own : formats.date), QStringLiteral("data"));
        return;
    case CellKind::DateTime:
        check(worksheet_write_number(worksheet, r, c, cell.number, own ? own : formats.dateTime), QStringLiteral("data e hora"));
        return;
    case CellKind::Text:
        // The cell's own format wins over the title style, so a header cell that carries one is
        // not bold.
        check(worksheet_write_string(worksheet, r, c, cell.text.toUtf8().constData(), own ? own : title ? formats.title : nullptr),
              QStringLiteral("texto"));
        return;
    }
}

void writeSheet(lxw_workbook* workbook, const Sheet& sheet, Formats& formats) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
    if (!worksheet) throw AppError(QStringLiteral("Erro ao criar a planilha \"%1\".").arg(sheet.name));
    // A width of zero or less leaves that column at the default width.
    for (int column = 0; column < sheet.columnWidths.size(); ++column)
        if (sheet.columnWidths.at(column) > 0)
            check(worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column), sheet.columnWidths.at(column), nullptr),
                  QStringLiteral("largura de coluna"));
    const int rows = rowCount(sheet);
    const int columns = columnCount(sheet);
    // Without headers, row 0 is ordinary data and gets no title style.
    const bool titled = !sheet.headers.isEmpty();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            writeCell(worksheet, row, column, sheetCell(sheet, row, column), formats, titled && row == 0);
}

}  // namespace

QByteArray xlsxWorkbookBytes(const QList<Sheet>& sheets) {
    checkWorkbook(sheets, xlsxLimits());
    // Declared before the workbook so that it is destroyed after it, also when an exception
    // unwinds.
    QTemporaryDir folder;
    if (!folder.isValid()) throw AppError(QStringLiteral("Não foi possível criar uma pasta temporária: %1").arg(motivoErroArquivo(QFileDevice::UnspecifiedError, folder.errorString())));
    const QString bookPath = folder.filePath(QStringLiteral("workbook.xlsx"));
    const QByteArray bookPathBytes = QFile::encodeName(bookPath);
    // The option takes a non-const char*, hence the non-const array. The library's own temporary
    // files go into this folder too and disappear with it.
    QByteArray tmpdir = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();

    WorkbookPtr workbook(workbook_new_opt(bookPathBytes.constData(), &options));
    if (!workbook) throw AppError(QStringLiteral("Erro ao criar a pasta de trabalho."));
    Formats formats = addFormats(workbook.get());
    for (const Sheet& sheet : sheets) writeSheet(workbook.get(), sheet, formats);
    // workbook_close writes the file and frees the workbook whatever its result.
    check(workbook_close(workbook.release()), QStringLiteral("gravação"));

    // The bytes must be read before returning, since the folder's destructor deletes the file.
    QFile written(bookPath);
    if (!written.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Erro ao ler a planilha gerada: %1").arg(motivoErroArquivo(written)));
    return written.readAll();
}

void writeXlsx(const QString& path, const QList<Sheet>& sheets) { saveWholeFile(path, xlsxWorkbookBytes(sheets)); }

}  // namespace kavro::platform
