/*
 * Turns the values of a sheet into typed cells and decides whether a set of sheets can be written.
 * checkWorkbook looks at names, sizes and number formats but reads no cell value; sheetCell works
 * on one cell at a time, through classifyCell and the date serials, and throws when the value
 * cannot be stored. A workbook that passes checkWorkbook may therefore still fail on a cell. Row
 * numbers have two bases: sheetCell counts the title row, while the keys of numberFormats start at
 * the first data row.
 */
#include "platform/SpreadsheetCells.h"

#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QSet>
#include <cmath>

namespace kavro::platform::spreadsheet {

namespace {

constexpr double millisecondsPerDay = 86400000.0;

bool isNumericType(int typeId) {
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// An empty text gives an Empty cell, so a cell built here as Text has at least one character;
// spaces alone count as text.
Cell textCell(const QString& text) {
    if (text.isEmpty()) return {};
    return {CellKind::Text, 0, text, {}};
}

// An invalid date leaves the cell empty, but a valid one outside the serial range is kept as text:
// 31 December 1899 becomes "31/12/1899".
Cell dateCell(const QDate& date) {
    if (!date.isValid()) return {};
    if (const auto serial = serialDay(date)) return {CellKind::Date, *serial, {}, {}};
    return textCell(date.toString(QStringLiteral("dd/MM/yyyy")));
}

Cell dateTimeCell(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return {};
    if (const auto serial = serialDateTime(dateTime)) return {CellKind::DateTime, *serial, {}, {}};
    return textCell(dateTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

// Expects a 0-based row that already counts the title row, and shows both numbers 1-based: row 0,
// column 0 reads "linha 1, coluna 1".
QString placeOf(const Sheet& sheet, int row, int column) {
    return QStringLiteral("planilha \"%1\", linha %2, coluna %3").arg(sheet.name, QString::number(row + 1), QString::number(column + 1));
}

bool hasTitleRow(const Sheet& sheet) { return !sheet.headers.isEmpty(); }

void checkNumberFormats(const Sheet& sheet) {
    const int columns = columnCount(sheet);
    for (auto it = sheet.numberFormats.cbegin(); it != sheet.numberFormats.cend(); ++it) {
        const auto [row, column] = it.key();
        const int titleRows = hasTitleRow(sheet) ? 1 : 0;
        // The key counts data rows, so the messages add the title row back: with titles, a bad key
        // {5, 0} is reported as linha 7, coluna 1.
        if (row < 0 || row >= sheet.rows.size() || column < 0 || column >= columns)
            throw AppError(QStringLiteral("Formato de número de uma célula fora da planilha \"%1\" (linha %2, coluna %3).")
                               .arg(sheet.name, QString::number(row + 1 + titleRows), QString::number(column + 1)));
        if (it.value().isEmpty() || it.value().size() > maxNumberFormatLength)
            throw AppError(QStringLiteral("Formato de número inválido (%1): vazio ou com mais de %2 caracteres.")
                               .arg(placeOf(sheet, row + titleRows, column), QString::number(maxNumberFormatLength)));
    }
}

void checkSheetName(const QString& name) {
    if (name.trimmed().isEmpty()) throw AppError(QStringLiteral("Nome de planilha vazio."));
    // The size is in UTF-16 units, so a character stored as a surrogate pair uses two of the 31.
    if (name.size() > maxSheetNameLength)
        throw AppError(QStringLiteral("O nome da planilha \"%1\" tem mais de %2 caracteres.").arg(name, QString::number(maxSheetNameLength)));
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            throw AppError(QStringLiteral("O nome da planilha \"%1\" contém caracteres não permitidos.").arg(name));
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        throw AppError(QStringLiteral("O nome da planilha \"%1\" não pode começar nem terminar com apóstrofo.").arg(name));
}

}  // namespace

std::optional<double> serialDay(const QDate& date) {
    const QDate serialEpoch(1899, 12, 30);
    const QDate firstSerialDate(1900, 1, 1);
    const QDate lastSerialDate(9999, 12, 31);
    const QDate firstDayAfterFictitiousLeapDay(1900, 3, 1);
    if (!date.isValid() || date < firstSerialDate || date > lastSerialDate) return std::nullopt;
    qint64 days = serialEpoch.daysTo(date);
    // The day before 1 March 1900 is 28 February, 60 days after the epoch, and becomes 59; 1 March
    // stays 61. Serial 60 is thus never produced, and 1 January 1900 gets 1.
    if (date < firstDayAfterFictitiousLeapDay) --days;
    return double(days);
}

std::optional<double> serialDateTime(const QDateTime& dateTime) {
    const auto day = serialDay(dateTime.date());
    if (!day) return std::nullopt;
    // The time is the fraction of the day: noon on 1 March 1900 gives 61 + 43200000 / 86400000 =
    // 61.5.
    return *day + dateTime.time().msecsSinceStartOfDay() / millisecondsPerDay;
}

Cell classifyCell(const QVariant& value) {
    // Catches a typed null as well as a variant without a value; otherwise a null number would be
    // converted and written as 0.
    if (!value.isValid() || value.isNull()) return {};
    const int type = value.typeId();
    // Booleans take this path too: true is stored as 1 and false as 0.
    if (isNumericType(type)) return {CellKind::Number, value.toDouble(), {}, {}};
    if (type == QMetaType::QDate) return dateCell(value.toDate());
    if (type == QMetaType::QDateTime) return dateTimeCell(value.toDateTime());
    if (type == QMetaType::QTime) return textCell(Regional::formatTime(value.toTime()));
    return textCell(value.toString());
}

Cell sheetCell(const Sheet& sheet, int row, int column) {
    // With titles, sheet row 0 maps to -1, which selects the headers, and sheet row 1 maps to data
    // row 0.
    const int dataRow = hasTitleRow(sheet) ? row - 1 : row;
    Cell cell;
    if (dataRow < 0) {
        // Rows may be shorter than the sheet is wide; a position past the end of the headers or of
        // a data row yields an Empty cell, not an error.
        if (column < sheet.headers.size()) cell = textCell(sheet.headers.at(column));
    } else if (dataRow < sheet.rows.size() && column < sheet.rows.at(dataRow).size()) {
        cell = classifyCell(sheet.rows.at(dataRow).at(column));
        if (cell.kind != CellKind::Empty && !sheet.numberFormats.isEmpty()) cell.numberFormat = sheet.numberFormat(dataRow, column);
    }
    // Tested after both branches, so a title is held to the same length as a data text.
    if (cell.kind == CellKind::Text && cell.text.size() > maxTextLength)
        throw AppError(QStringLiteral("Texto com mais de %1 caracteres (%2).").arg(maxTextLength).arg(placeOf(sheet, row, column)));
    // NaN and infinity are refused here; date cells need no such test, as their serials are
    // computed from a bounded range.
    if (cell.kind == CellKind::Number && !std::isfinite(cell.number))
        throw AppError(QStringLiteral("Valor numérico inválido (%1).").arg(placeOf(sheet, row, column)));
    return cell;
}

int rowCount(const Sheet& sheet) { return int(sheet.rows.size()) + (hasTitleRow(sheet) ? 1 : 0); }

int columnCount(const Sheet& sheet) {
    qsizetype columns = sheet.headers.size();
    for (const QVariantList& row : sheet.rows) columns = std::max(columns, row.size());
    return int(columns);
}

void checkWorkbook(const QList<Sheet>& sheets, const Limits& limits) {
    if (sheets.isEmpty()) throw AppError(QStringLiteral("Nenhuma planilha para gravar."));
    QSet<QString> names;
    for (const Sheet& sheet : sheets) {
        checkSheetName(sheet.name);
        // Names are compared without regard to case, so "Vendas" and "VENDAS" count as repeated.
        const QString key = sheet.name.toCaseFolded();
        if (names.contains(key)) throw AppError(QStringLiteral("Nome de planilha repetido: \"%1\".").arg(sheet.name));
        names.insert(key);
        if (rowCount(sheet) > limits.maxRows || columnCount(sheet) > limits.maxColumns)
            throw AppError(QStringLiteral("A planilha \"%1\" excede o limite do formato %2 (%3 linhas e %4 colunas).")
                               .arg(sheet.name, limits.formatName, QString::number(limits.maxRows),
                                    QString::number(limits.maxColumns)));
        checkNumberFormats(sheet);
    }
}

}  // namespace kavro::platform::spreadsheet
