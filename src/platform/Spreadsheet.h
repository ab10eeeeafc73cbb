#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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
};

// Both writers check everything before writing, write the whole file beside the target and only
// then put it in place, so a failure (an AppError with the reason) leaves no half-written file
// and an existing file untouched.
void writeXlsx(const QString& path, const QList<Sheet>& sheets);  // Office Open XML workbook
void writeXls(const QString& path, const QList<Sheet>& sheets);   // Excel 97-2003 (BIFF8) workbook

}  // namespace kavro::platform
