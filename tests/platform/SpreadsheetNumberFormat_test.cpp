// A data cell's own number format, written by both spreadsheet writers and read back by the
// Python readers (xlrd for .xls, openpyxl for .xlsx).
#include "platform/Errors.h"
#include "platform/Spreadsheet.h"
#include "support/SheetReader.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace kavro;
using namespace kavro::platform;

namespace {

// Writes workbooks with number formats set on single data cells, reads them back through a Python
// reader and compares kind, value and format. The fixture is parameterised by this enum, so each
// test runs once for .xls and once for .xlsx with the same expectations. Tests go from pathFor to
// write to test::readSheet, then pick cells out of the returned JSON with rowsOf and cell. Data
// rows count from 0 when a format is set, but the title row takes row 0 in what is read back.
enum class SheetFileFormat { Xls, Xlsx };

// Gives the two runs readable suffixes in place of the numbers that the test framework would use.
std::string numberFormatName(const testing::TestParamInfo<SheetFileFormat>& info) { return info.param == SheetFileFormat::Xls ? "xls" : "xlsx"; }

class NumberFormat : public testing::TestWithParam<SheetFileFormat> {
protected:
    QString pathFor(const QString& baseName) const {
        return m_folder.filePath(baseName + (GetParam() == SheetFileFormat::Xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx")));
    }
    // Errors pass through to the caller, which the test of bad formats relies on.
    void write(const QString& path, const QList<Sheet>& sheets) const {
        if (GetParam() == SheetFileFormat::Xls)
            writeXls(path, sheets);
        else
            writeXlsx(path, sheets);
    }
    // A missing sheet or row gives an empty array or object rather than a crash, so a short file
    // shows up as failed comparisons.
    static QJsonArray rowsOf(const QJsonObject& book, int sheet) {
        return book.value("sheets").toArray().at(sheet).toObject().value("rows").toArray();
    }
    static QJsonObject cell(const QJsonArray& rows, int row, int column) {
        return rows.at(row).toArray().at(column).toObject();
    }

    // Each test gets a fresh folder, removed when the fixture is destroyed.
    QTemporaryDir m_folder;
};

// What a reader finds in one cell: its kind, value and number format.
struct CellSeen {
    int row;  // 0-based, the title row being row 0
    int column;
    const char* kind;
    QVariant value;  // dates as ISO text
    // The format as reported by the reader: "General" or the date default where the cell was given
    // none.
    const char* format;
    bool bold = false;
};

TEST_P(NumberFormat, CellsTakeTheirOwnFormatAndTheOthersKeepTheirKinds) {
    Sheet pedidos;
    pedidos.name = "Pedidos";
    pedidos.headers = {"Data", "Peso", "Código", "Outra data"};
    // The midnight QDateTime in the second row must still read as a date under its own format, and
    // the numbers include a plain zero.
    pedidos.rows = {
        {QDate(2024, 5, 20), 18.5, QStringLiteral("0042"), QDate(2024, 5, 21)},
        {QDateTime(QDate(2024, 12, 31), QTime(0, 0)), 7, QStringLiteral("0043"), QVariant()},
        {QVariant(), 0, QStringLiteral("x"), QDate(1900, 3, 1)},
    };
    // Row 0 is the first data row, so this lands on row 1 of the file. The text is passed on as it
    // stands, and "aaaa" keeps it distinct from the default dd/mm/yyyy.
    pedidos.setNumberFormat(0, 0, "dd/mm/aaaa");
    pedidos.setNumberFormat(1, 0, "dd/mm/aaaa");  // the same text twice: one format
    pedidos.setNumberFormat(2, 0, "dd/mm/aaaa");  // an empty cell stays empty
    pedidos.setNumberFormat(0, 1, "0.000");
    pedidos.setNumberFormat(0, 2, "@");
    pedidos.setNumberFormat(1, 3, "yyyy-mm-dd");  // an empty cell again
    Sheet clientes;
    clientes.name = "Clientes";
    clientes.headers = {"Cadastro"};
    clientes.rows = {{QDate(2023, 1, 2)}, {QDate(2023, 1, 3)}};
    // The format goes on the second row only; the first shows that the default date format stays
    // in place beside it.
    clientes.setNumberFormat(1, 0, "dd/mm/aaaa");

    const QString path = pathFor("formatos");
    write(path, {pedidos, clientes});
    const QJsonObject book = test::readSheet(path);
    EXPECT_EQ(book.value("warnings").toString(), QString());

    // Row 3, column 0 was given a format but has no value, and is expected to be empty with
    // "General".
    const QList<CellSeen> pedidosSeen = {
        {0, 0, "text", "Data", "General", true},
        {1, 0, "date", "2024-05-20T00:00:00", "dd/mm/aaaa"},
        {2, 0, "date", "2024-12-31T00:00:00", "dd/mm/aaaa"},
        {3, 0, "empty", {}, "General"},
        {1, 1, "number", 18.5, "0.000"},
        {2, 1, "number", 7, "General"},
        {1, 2, "text", "0042", "@"},
        {2, 2, "text", "0043", "General"},
        {1, 3, "date", "2024-05-21T00:00:00", "dd/mm/yyyy"},
        {2, 3, "empty", {}, "General"},
        {3, 3, "date", "1900-03-01T00:00:00", "dd/mm/yyyy"},
    };
    const QJsonArray rows = rowsOf(book, 0);
    ASSERT_EQ(rows.size(), 4);
    for (const CellSeen& seen : pedidosSeen) {
        // The trace counts from 1, as spreadsheet programs do.
        SCOPED_TRACE(QString("row %1, column %2").arg(seen.row + 1).arg(seen.column + 1).toStdString());
        const QJsonObject c = cell(rows, seen.row, seen.column);
        EXPECT_EQ(c.value("t").toString(), seen.kind);
        if (QString(seen.kind) == "number") {
            EXPECT_DOUBLE_EQ(c.value("v").toDouble(), seen.value.toDouble());
        } else if (QString(seen.kind) != "empty") {
            EXPECT_EQ(c.value("v").toString(), seen.value.toString());
        }
        // openpyxl gives a cell it never read (an empty one) the default format.
        EXPECT_EQ(c.value("format").toString(), seen.format);
        EXPECT_EQ(c.value("bold").toBool(), seen.bold);
    }

    const QJsonArray clientesRows = rowsOf(book, 1);
    ASSERT_EQ(clientesRows.size(), 3);
    EXPECT_EQ(cell(clientesRows, 1, 0).value("format").toString(), "dd/mm/yyyy");
    EXPECT_EQ(cell(clientesRows, 2, 0).value("format").toString(), "dd/mm/aaaa");
    EXPECT_EQ(cell(clientesRows, 2, 0).value("v").toString(), "2023-01-03T00:00:00");
}

// Each of many distinct formats reaches its own cell: no format is taken for another's.
TEST_P(NumberFormat, ManyDistinctFormatsEachReachTheirCell) {
    Sheet sheet;
    sheet.name = "Muitos";
    sheet.headers = {"Valor"};
    const int count = 300;
    for (int r = 0; r < count; ++r) {
        sheet.rows.append(QVariantList{r + 0.5});
        // Row r gets 1 + r % 20 zeros and r / 20 trailing spaces, which is a different pair for
        // each of the 300 rows. Row 45 has 6 zeros and 2 spaces. Trailing spaces must survive, or
        // rows 5, 25 and 45 would share one format.
        sheet.setNumberFormat(r, 0, QString("0.%1\"kg\"").arg(QString(1 + r % 20, u'0')) + QString(r / 20, u' '));
    }
    const QString path = pathFor("muitos");
    write(path, {sheet});
    const QJsonArray rows = rowsOf(test::readSheet(path), 0);
    ASSERT_EQ(rows.size(), count + 1);
    for (int r = 0; r < count; ++r) {
        const QJsonObject c = cell(rows, r + 1, 0);
        // Stops at the first mismatch, since one shifted format would likely fail hundreds of
        // rows.
        ASSERT_EQ(c.value("format").toString(), sheet.numberFormat(r, 0)) << "row " << r + 2;
        ASSERT_DOUBLE_EQ(c.value("v").toDouble(), r + 0.5) << "row " << r + 2;
    }
}

struct BadFormat {
    const char* why;
    int row;
    int column;
    QString format;
    QString messagePart;
};

TEST_P(NumberFormat, BadFormatsRaiseAndLeaveTheFileAsItWas) {
    // One target serves all the cases, so a case that touched the file would be caught at once.
    const QString path = pathFor("anterior");
    const QByteArray previous = "conteúdo anterior";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }
    // The sheet below has data rows 0 and 1 and columns 0 and 1. The empty format is aimed at a
    // cell inside those bounds whose row is too short to hold it, so the complaint must be about
    // the format.
    const QList<BadFormat> cases = {
        {"row past the data rows", 2, 0, "0.00", "fora da planilha"},
        {"negative row", -1, 0, "0.00", "fora da planilha"},
        {"column past the widest row", 0, 3, "0.00", "fora da planilha"},
        {"empty format", 1, 1, "", "Formato de número inválido"},
        {"format of 256 characters", 0, 0, QString(256, u'0'), "255 caracteres"},
    };
    for (const BadFormat& bad : cases) {
        SCOPED_TRACE(bad.why);
        Sheet sheet;
        sheet.name = "Dados";
        sheet.headers = {"A", "B"};
        sheet.rows = {{1, 2}, {3}};  // the title row gives the sheet its second column
        // This call is outside the try block: it must take the bad value without raising, and the
        // error has to come from the write.
        sheet.setNumberFormat(bad.row, bad.column, bad.format);
        try {
            write(path, {sheet});
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(bad.messagePart)) << error.message().toStdString();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), previous);
        // Counts hidden files too, so a temporary file left beside the target would fail here.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // The longest format the spreadsheet takes is written.
    Sheet longest;
    longest.name = "Dados";
    longest.rows = {{1}};
    // 255 characters is accepted, one less than the refused case above.
    longest.setNumberFormat(0, 0, QString(255, u'0'));
    EXPECT_NO_THROW(write(path, {longest}));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, NumberFormat, testing::Values(SheetFileFormat::Xls, SheetFileFormat::Xlsx), numberFormatName);

}  // namespace
