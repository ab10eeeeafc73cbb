#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace kavro::platform {

// One worksheet: a title row, then the data rows in order. Cell values keep their native kind:
// a null (or empty text) value leaves the cell empty; bool and the numeric types become numbers;
// QDate becomes a date shown dd/mm/yyyy; QDateTime a date and time shown dd/mm/yyyy hh:mm:ss;
// anything else is written as its text.
struct Sheet {
    QString name;                // at most 31 characters, none of []:*?/\ (the spreadsheet's rule)
    QStringList headers;         // written in bold on the first row; may be empty
    QList<QVariantList> rows;
    QList<double> columnWidths;  // optional, in the spreadsheet's character units; 0 keeps the default

    // A data cell's own number format (the spreadsheet's format text, "dd/mm/aaaa" say), in place
    // of the one its kind gets (General for numbers and texts, dd/mm/yyyy for dates). `row` and
    // `column` are 0-based and count the data rows only (the title row keeps its look). A cell
    // left empty stays empty and unformatted. A format of a cell outside the rows, an empty one or
    // one longer than 255 characters is refused when the workbook is written.
    void setNumberFormat(int row, int column, const QString& format) { numberFormats.insert({row, column}, format); }
    QString numberFormat(int row, int column) const { return numberFormats.value({row, column}); }
    QHash<std::pair<int, int>, QString> numberFormats = {};
};

// Both writers check everything before writing, write the whole file beside the target and only
// then put it in place, so a failure (an AppError with the reason) leaves no half-written file
// and an existing file untouched.
void writeXlsx(const QString& path, const QList<Sheet>& sheets);  // Office Open XML workbook
void writeXls(const QString& path, const QList<Sheet>& sheets);   // Excel 97-2003 (BIFF8) workbook

}  // namespace kavro::platform
