#include "platform/XlsBiffWriter.h"

#include "platform/BiffRecords.h"
#include "platform/BiffSharedStrings.h"
#include "platform/CompoundFile.h"
#include "platform/Errors.h"
#include "platform/SpreadsheetCells.h"
#include "platform/SpreadsheetFile.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kavro::platform {

using namespace biff;
using namespace spreadsheet;

namespace {

Limits xlsLimits() { return {65536, 256, QStringLiteral(".xls")}; }

constexpr quint16 biffVersion = 0x0600;
constexpr quint16 globalsSubstream = 0x0005;
constexpr quint16 worksheetSubstream = 0x0010;
constexpr quint16 unicodeCodePage = 1200;
constexpr int rowsPerBlock = 32;

// Font 4 does not exist in this format: the fifth FONT record is font 5.
constexpr quint16 boldFont = 5;
constexpr quint16 dateFormatIndex = 164;  // first index of the workbook's own number formats
constexpr quint16 dateTimeFormatIndex = 165;

// Cell styles: the 15 style records every workbook carries, then the cell styles used here.
constexpr quint16 defaultXf = 15;
constexpr quint16 dateXf = 16;
constexpr quint16 dateTimeXf = 17;
constexpr quint16 titleXf = 18;
// The cells' own number formats (Sheet::setNumberFormat) follow: the n-th distinct format text
// gets the format index firstOwnFormatIndex + n and the cell style firstOwnFormatXf + n.
constexpr quint16 firstOwnFormatIndex = 166;
constexpr quint16 firstOwnFormatXf = 19;
// The format holds at most 4,050 cell styles.
constexpr int maxOwnFormats = 4050 - firstOwnFormatXf;

// The distinct number formats the sheets' cells ask for, in a fixed order (sorted), so the same
// workbook always gives the same file.
class OwnFormats {
public:
    explicit OwnFormats(const QList<Sheet>& sheets) {
        QSet<QString> distinct;
        for (const Sheet& sheet : sheets)
            for (const QString& format : sheet.numberFormats) distinct.insert(format);
        m_formats = QStringList(distinct.cbegin(), distinct.cend());
        m_formats.sort();
        if (m_formats.size() > maxOwnFormats)
            throw AppError(QStringLiteral("A pasta de trabalho tem mais de %1 formatos de número diferentes.").arg(maxOwnFormats));
        for (qsizetype i = 0; i < m_formats.size(); ++i) m_index.insert(m_formats.at(i), quint16(i));
    }
    const QStringList& formats() const { return m_formats; }
    quint16 xfOf(const QString& format) const { return quint16(firstOwnFormatXf + m_index.value(format)); }

private:
    QStringList m_formats;
    QHash<QString, quint16> m_index;
};

QByteArray bofXlsBiffWriter(quint16 substream) {
    return Body().u16(biffVersion).u16(substream).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06).data();
}

QByteArray window1XlsBiffWriter() {
    return Body().u16(0).u16(0).u16(0x3A5C).u16(0x2328).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).data();
}

QByteArray fontXlsBiffWriter(bool bold) {
    return Body()
        .u16(200)                // height: 10 points, in twentieths
        .u16(bold ? 0x0001 : 0)  // the older bold flag, which readers still honour; not italic
        .u16(0x7FFF)             // automatic colour
        .u16(bold ? 700 : 400)   // weight
        .u16(0)                  // no super/subscript
        .u8(0).u8(0).u8(0).u8(0) // underline, family, character set, reserved
        .bytes(shortUnicodeString(QStringLiteral("Arial")))
        .data();
}

QByteArray numberFormat(quint16 index, const QString& text) {
    return Body().u16(index).bytes(unicodeString(text)).data();
}

// Fonts, alignment "bottom", no borders, no fill (pattern colours: window text / background).
QByteArray xfXlsBiffWriter(quint16 fontIndex, quint16 formatIndex, quint16 typeAndParent, quint8 usedAttributes) {
    return Body()
        .u16(fontIndex)
        .u16(formatIndex)
        .u16(typeAndParent)
        .u8(0x20)   // vertical alignment bottom
        .u8(0)      // no rotation
        .u8(0)      // no indent
        .u8(usedAttributes)
        .u32(0)
        .u32(0)
        .u16(0x20C0)
        .data();
}

constexpr quint16 styleXfLocked = 0xFFF5;  // locked, style record, no parent
constexpr quint16 cellXfLocked = 0x0001;   // locked, cell record, parent style 0 (Normal)
constexpr quint8 styleAttributesIgnored = 0xF4;
constexpr quint8 ownNumberFormat = 0x04;
constexpr quint8 ownFont = 0x08;

void appendStyles(QByteArray& stream, const OwnFormats& ownFormats) {
    for (int i = 0; i < 4; ++i) appendRecord(stream, record::font, fontXlsBiffWriter(false));
    appendRecord(stream, record::font, fontXlsBiffWriter(true));
    appendRecord(stream, record::format, numberFormat(dateFormatIndex, QString::fromLatin1(dateFormat)));
    appendRecord(stream, record::format, numberFormat(dateTimeFormatIndex, QString::fromLatin1(dateTimeFormat)));
    for (qsizetype i = 0; i < ownFormats.formats().size(); ++i)
        appendRecord(stream, record::format, numberFormat(quint16(firstOwnFormatIndex + i), ownFormats.formats().at(i)));
    appendRecord(stream, record::xf, xfXlsBiffWriter(0, 0, styleXfLocked, 0));
    for (quint16 i = 1; i < defaultXf; ++i) {
        const quint16 fontIndex = i <= 2 ? 1 : i <= 4 ? 2 : 0;
        appendRecord(stream, record::xf, xfXlsBiffWriter(fontIndex, 0, styleXfLocked, styleAttributesIgnored));
    }
    appendRecord(stream, record::xf, xfXlsBiffWriter(0, 0, cellXfLocked, 0));
    appendRecord(stream, record::xf, xfXlsBiffWriter(0, dateFormatIndex, cellXfLocked, ownNumberFormat));
    appendRecord(stream, record::xf, xfXlsBiffWriter(0, dateTimeFormatIndex, cellXfLocked, ownNumberFormat));
    appendRecord(stream, record::xf, xfXlsBiffWriter(boldFont, 0, cellXfLocked, ownFont));
    for (qsizetype i = 0; i < ownFormats.formats().size(); ++i)
        appendRecord(stream, record::xf, xfXlsBiffWriter(0, quint16(firstOwnFormatIndex + i), cellXfLocked, ownNumberFormat));
    appendRecord(stream, record::style, Body().u16(0x8000).u8(0).u8(0xFF).data());  // built-in "Normal" on XF 0
}

// One worksheet's records; its text cells refer to the shared strings.
class WorksheetBuilder {
public:
    WorksheetBuilder(const Sheet& sheet, SharedStrings& strings, const OwnFormats& ownFormats, bool selected)
        : m_sheet(sheet), m_strings(strings), m_ownFormats(ownFormats), m_selected(selected), m_rows(rowCount(sheet)),
          m_columns(columnCount(sheet)) {}

    QByteArray build() {
        QByteArray stream;
        appendRecord(stream, record::bof, bofXlsBiffWriter(worksheetSubstream));
        appendColumnWidths(stream);
        appendRecord(stream, record::dimensions, dimensions());
        for (int first = 0; first < m_rows; first += rowsPerBlock) appendRowBlock(stream, first, std::min(m_rows, first + rowsPerBlock));
        appendRecord(stream, record::window2, window2());
        appendRecord(stream, record::eof, {});
        return stream;
    }

private:
    struct RowCells {
        int row;
        int firstColumn;
        int endColumn;
        QByteArray records;
    };

    void appendColumnWidths(QByteArray& stream) const {
        for (int column = 0; column < m_sheet.columnWidths.size() && column < xlsLimits().maxColumns; ++column) {
            const double width = m_sheet.columnWidths.at(column);
            if (width <= 0) continue;
            appendRecord(stream, record::colInfo,
                         Body().u16(quint16(column)).u16(quint16(column)).u16(columnWidthUnits(width)).u16(defaultXf).u16(0).u16(0).data());
        }
    }

    // Width in 1/256 of a character, as the spreadsheet derives it from a width in characters
    // (7-pixel digits plus 5 pixels of padding), so both file formats show the same width.
    static quint16 columnWidthUnits(double characters) {
        const double pixels = characters < 1 ? std::floor(characters * 12 + 0.5) : std::floor(characters * 7 + 0.5) + 5;
        return quint16(std::min(65535.0, std::floor(pixels * 256 / 7)));
    }

    QByteArray dimensions() const {
        const bool empty = m_rows == 0 || m_columns == 0;
        return Body().u32(0).u32(empty ? 0 : m_rows).u16(0).u16(empty ? 0 : m_columns).u16(0).data();
    }

    QByteArray window2() const {
        const quint16 showGridHeadersZerosOutline = 0x00B6;
        const quint16 selectedAndShown = 0x0600;
        return Body().u16(showGridHeadersZerosOutline | (m_selected ? selectedAndShown : 0)).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0).data();
    }

    // Row records of a block of rows, then their cells, as the format lays rows out.
    void appendRowBlock(QByteArray& stream, int first, int end) {
        QList<RowCells> block;
        for (int row = first; row < end; ++row) {
            RowCells cells = rowCells(row);
            if (!cells.records.isEmpty()) block.append(cells);
        }
        for (const RowCells& cells : block)
            appendRecord(stream, record::row,
                         Body().u16(quint16(cells.row)).u16(quint16(cells.firstColumn)).u16(quint16(cells.endColumn))
                             .u16(0x00FF).u16(0).u16(0).u16(0x0100).u16(defaultXf).data());
        for (const RowCells& cells : block) stream += cells.records;
    }

    RowCells rowCells(int row) {
        RowCells cells{row, -1, 0, {}};
        const bool title = row == 0 && !m_sheet.headers.isEmpty();
        for (int column = 0; column < m_columns; ++column) {
            const Cell cell = sheetCell(m_sheet, row, column);
            if (cell.kind == CellKind::Empty) continue;
            appendCell(cells.records, row, column, cell, title);
            if (cells.firstColumn < 0) cells.firstColumn = column;
            cells.endColumn = column + 1;
        }
        return cells;
    }

    // The cell's style: its own number format when it has one, else its kind's.
    quint16 xfOf(const Cell& cell, bool title) const {
        if (!cell.numberFormat.isEmpty()) return m_ownFormats.xfOf(cell.numberFormat);
        switch (cell.kind) {
        case CellKind::Text: return title ? titleXf : defaultXf;
        case CellKind::Date: return dateXf;
        case CellKind::DateTime: return dateTimeXf;
        case CellKind::Empty:
        case CellKind::Number: break;
        }
        return defaultXf;
    }

    void appendCell(QByteArray& records, int row, int column, const Cell& cell, bool title) {
        if (cell.kind == CellKind::Empty) return;
        Body body;
        body.u16(quint16(row)).u16(quint16(column)).u16(xfOf(cell, title));
        if (cell.kind == CellKind::Text)
            appendRecord(records, record::labelSst, body.u32(m_strings.indexOf(cell.text)).data());
        else
            appendRecord(records, record::number, body.f64(cell.number).data());
    }

    const Sheet& m_sheet;
    SharedStrings& m_strings;
    const OwnFormats& m_ownFormats;
    bool m_selected;
    int m_rows;
    int m_columns;
};

// Globals: everything but the sheets' own records. Returns where each BOUNDSHEET keeps the
// position of its sheet, to be filled once the globals' size is known.
QList<qsizetype> appendGlobals(QByteArray& stream, const QList<Sheet>& sheets, const SharedStrings& strings,
                               const OwnFormats& ownFormats) {
    appendRecord(stream, record::bof, bofXlsBiffWriter(globalsSubstream));
    appendRecord(stream, record::codePage, Body().u16(unicodeCodePage).data());
    appendRecord(stream, record::window1, window1XlsBiffWriter());
    appendRecord(stream, record::dateMode, Body().u16(0).data());  // serial days count from 1900
    appendStyles(stream, ownFormats);
    QList<qsizetype> sheetPositionFields;
    for (const Sheet& sheet : sheets) {
        sheetPositionFields.append(stream.size() + 4);
        appendRecord(stream, record::boundSheet, Body().u32(0).u8(0).u8(0).bytes(shortUnicodeString(sheet.name)).data());
    }
    strings.appendTo(stream);
    appendRecord(stream, record::eof, {});
    return sheetPositionFields;
}

}  // namespace

QByteArray biffWorkbookStream(const QList<Sheet>& sheets) {
    checkWorkbook(sheets, xlsLimits());
    const OwnFormats ownFormats(sheets);
    SharedStrings strings;
    QList<QByteArray> worksheets;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        worksheets.append(WorksheetBuilder(sheets.at(i), strings, ownFormats, i == 0).build());

    QByteArray stream;
    const QList<qsizetype> sheetPositionFields = appendGlobals(stream, sheets, strings, ownFormats);
    for (qsizetype i = 0; i < worksheets.size(); ++i) {
        writeU32At(stream, sheetPositionFields.at(i), quint32(stream.size()));
        stream += worksheets.at(i);
    }
    return stream;
}

QByteArray xlsFileBytes(const QList<Sheet>& sheets) {
    return compoundFileWithStream(QStringLiteral("Workbook"), biffWorkbookStream(sheets));
}

void writeXls(const QString& path, const QList<Sheet>& sheets) { saveWholeFile(path, xlsFileBytes(sheets)); }

}  // namespace kavro::platform
