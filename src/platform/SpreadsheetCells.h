#pragma once
#include "platform/Spreadsheet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// What both spreadsheet writers agree on: how a value becomes a cell, the date serial numbers and
// the number formats, and which workbooks can be written at all.
namespace kavro::platform::spreadsheet {

enum class CellKind { Empty, Number, Date, DateTime, Text };

struct Cell {
    CellKind kind = CellKind::Empty;
    double number = 0;  // the number, or the serial day number of a date
    QString text;
    QString numberFormat;  // the cell's own number format (Sheet::setNumberFormat); empty: its kind's
};

inline constexpr char dateFormat[] = "dd/mm/yyyy";
inline constexpr char dateTimeFormat[] = "dd/mm/yyyy hh:mm:ss";
inline constexpr int maxTextLength = 32767;
inline constexpr int maxSheetNameLength = 31;
inline constexpr int maxNumberFormatLength = 255;

// Days since 1899-12-30 as the spreadsheet counts them (with its fictitious 29/02/1900, so days
// before March 1900 count one less); nothing for dates it cannot hold (before 1900, after 9999).
std::optional<double> serialDay(const QDate& date);
std::optional<double> serialDateTime(const QDateTime& dateTime);

// The cell a value becomes. Dates the spreadsheet cannot hold are written as their text.
Cell classifyCell(const QVariant& value);

// The cell at a 0-based row (the title row is row 0) and column of a sheet; an AppError naming
// the place when the value cannot be written (text too long, a number that is not finite).
Cell sheetCell(const Sheet& sheet, int row, int column);

int rowCount(const Sheet& sheet);     // title row (when there are titles) + data rows
int columnCount(const Sheet& sheet);  // widest of the title row and the data rows

struct Limits {
    int maxRows;
    int maxColumns;
    QString formatName;
};
// Refuses an empty workbook, bad or repeated sheet names, sheets beyond the format's limits and
// cell number formats that are empty, too long or of a cell outside the sheet's data rows.
void checkWorkbook(const QList<Sheet>& sheets, const Limits& limits);

}  // namespace kavro::platform::spreadsheet
