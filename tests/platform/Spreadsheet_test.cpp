/*
 * Writes workbooks as .xls and .xlsx, reads them back with Python readers and compares the cells,
 * then looks inside the older format at byte level. SpreadsheetFormat runs the shared tests once
 * per format through writeAs. XlsFile covers the row and column limits of .xls, and the stream
 * tests parse the output of biffWorkbookStream record by record. CompoundDocument checks the
 * container that wraps such a stream, and the last test checks how classifyCell maps values to
 * cell kinds. Sample data is built by functions, so each test starts from its own copy.
 */
#include "platform/CompoundFile.h"
#include "platform/Errors.h"
#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetCells.h"
#include "platform/XlsBiffWriter.h"
#include "support/SheetReader.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <limits>

using namespace kavro;
using namespace kavro::platform;

namespace {

// ---------- reading files back with the Python readers ----------

using test::readSheet;
using test::readSheetRows;
using test::runReader;

enum class Format { Xls, Xlsx };

QString extensionOf(Format format) { return format == Format::Xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx"); }

// The shared tests write through here, so they hold no format-specific code of their own.
void writeAs(Format format, const QString& path, const QList<Sheet>& sheets) {
    if (format == Format::Xls)
        writeXls(path, sheets);
    else
        writeXlsx(path, sheets);
}

std::string formatName(const testing::TestParamInfo<Format>& info) { return info.param == Format::Xls ? "xls" : "xlsx"; }

// What a reader should find in a cell.
struct Expected {
    QString type;  // "empty", "text", "number", "date"
    QVariant value = {};
    // Left empty by text() and empty(), so a cell expected through them has its format left
    // unchecked.
    QString numberFormat = {};  // checked when not empty
};

Expected text(const QString& value) { return {QStringLiteral("text"), value}; }
Expected number(double value) { return {QStringLiteral("number"), value, QStringLiteral("General")}; }
// The ISO text includes the time, so a plain date is expected with T00:00:00. What tells it from
// dateTime() is the number format, as both share the kind "date".
Expected date(const QString& iso) { return {QStringLiteral("date"), iso, QStringLiteral("dd/mm/yyyy")}; }
Expected dateTime(const QString& iso) { return {QStringLiteral("date"), iso, QStringLiteral("dd/mm/yyyy hh:mm:ss")}; }
Expected empty() { return {QStringLiteral("empty")}; }

// A wrong kind ends this function before the value is compared, but the caller still goes on with
// the next cell.
void expectCell(const QJsonValue& actual, const Expected& expected, const QString& where) {
    const QJsonObject cell = actual.toObject();
    SCOPED_TRACE(where.toStdString());
    ASSERT_EQ(cell.value(QStringLiteral("t")).toString().toStdString(), expected.type.toStdString());
    const QJsonValue value = cell.value(QStringLiteral("v"));
    // Numbers are compared as doubles within a few units in the last place. Empty cells have no
    // value to compare.
    if (expected.type == QStringLiteral("number")) {
        EXPECT_DOUBLE_EQ(value.toDouble(), expected.value.toDouble());
    } else if (expected.type != QStringLiteral("empty")) {
        EXPECT_EQ(value.toString(), expected.value.toString());
    }
    if (!expected.numberFormat.isEmpty()) {
        EXPECT_EQ(cell.value(QStringLiteral("format")).toString(), expected.numberFormat);
    }
}

void expectRows(const QJsonObject& sheet, const QList<QList<Expected>>& rows) {
    const QJsonArray actualRows = sheet.value(QStringLiteral("rows")).toArray();
    // Leaves before the loops when the row count differs, so a missing row gives one message
    // instead of many.
    ASSERT_EQ(actualRows.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray actualRow = actualRows.at(r).toArray();
        for (int c = 0; c < rows.at(r).size(); ++c)
            expectCell(actualRow.at(c), rows.at(r).at(c), QStringLiteral("row %1, column %2").arg(r + 1).arg(c + 1));
        // Readers may pad rows to the width of the sheet. Extra cells are accepted only if they
        // are empty; a cell missing from the expected part fails, because its kind reads as "" and
        // not as "empty".
        for (int c = int(rows.at(r).size()); c < actualRow.size(); ++c)
            expectCell(actualRow.at(c), empty(), QStringLiteral("row %1, column %2").arg(r + 1).arg(c + 1));
    }
}

QJsonArray sheetsOf(const QJsonObject& workbook) { return workbook.value(QStringLiteral("sheets")).toArray(); }

// ---------- the sample workbook ----------

QList<Sheet> sampleWorkbook() {
    Sheet customers;
    customers.name = QStringLiteral("Clientes");
    customers.headers = {QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Cidade"), QStringLiteral("Saldo"),
                         QStringLiteral("Cadastro"), QStringLiteral("Última visita"), QStringLiteral("Ativo")};
    // The second row collects the ways of being empty: an invalid variant, an empty string, a null
    // date and an invalid date-time. Its first number is below 2^53, so a double holds it exactly.
    // The third row mixes characters outside Latin-1 with the first day of 1900.
    customers.rows = {
        {1, QStringLiteral("Comércio São Paulo Ltda"), QStringLiteral("São Paulo"), 1234.56, QDate(2024, 1, 15),
         QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)), true},
        {qlonglong(9007199254740LL), QVariant(), QString(), -0.5, QVariant(QMetaType::fromType<QDate>()), QDateTime(), false},
        {3, QStringLiteral("Ação “aspas” € 日本"), QStringLiteral("Zürich"), 0.0, QDate(1900, 1, 1), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
         QVariant(QMetaType::fromType<int>())},
    };
    // Three widths for seven columns: the remaining columns are given none.
    customers.columnWidths = {8, 30, 15};

    Sheet orders;
    orders.name = QStringLiteral("Pedidos do mês de março - 2024");  // 30 characters
    orders.headers = {QStringLiteral("Pedido"), QStringLiteral("Peso")};
    orders.rows = {{QStringLiteral("P-1"), 10.5f}, {QStringLiteral("P-2"), 2}};
    return {customers, orders};
}

class SpreadsheetFormat : public testing::TestWithParam<Format> {
protected:
    QString pathFor(const QString& baseName) const { return m_folder.filePath(baseName + extensionOf(GetParam())); }
    // Lists hidden entries too, so that a leftover temporary file is noticed.
    QStringList folderEntries() const { return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir m_folder;
};

TEST_P(SpreadsheetFormat, SampleWorkbookReadsBackCellByCellWithNativeKinds) {
    const QString path = pathFor(QStringLiteral("amostra"));
    writeAs(GetParam(), path, sampleWorkbook());
    const QJsonObject book = readSheet(path);

    // A reader can recover from a damaged file and merely warn, so the absence of warnings is
    // checked before the cells.
    EXPECT_EQ(book.value(QStringLiteral("warnings")).toString(), QString());
    const QJsonArray sheets = sheetsOf(book);
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject customers = sheets.at(0).toObject();
    EXPECT_EQ(customers.value(QStringLiteral("name")).toString(), QStringLiteral("Clientes"));
    // Booleans come back as the numbers 1 and 0, and the null and empty values of the second data
    // row all come back as empty cells.
    expectRows(customers,
               {
                   {text(QStringLiteral("Código")), text(QStringLiteral("Razão Social")), text(QStringLiteral("Cidade")), text(QStringLiteral("Saldo")),
                    text(QStringLiteral("Cadastro")), text(QStringLiteral("Última visita")), text(QStringLiteral("Ativo"))},
                   {number(1), text(QStringLiteral("Comércio São Paulo Ltda")), text(QStringLiteral("São Paulo")), number(1234.56),
                    date(QStringLiteral("2024-01-15T00:00:00")), dateTime(QStringLiteral("2024-02-29T13:45:30")), number(1)},
                   {number(9007199254740.0), empty(), empty(), number(-0.5), empty(), empty(), number(0)},
                   {number(3), text(QStringLiteral("Ação “aspas” € 日本")), text(QStringLiteral("Zürich")), number(0),
                    date(QStringLiteral("1900-01-01T00:00:00")), dateTime(QStringLiteral("1999-12-31T23:59:59")), empty()},
               });

    const QJsonObject orders = sheets.at(1).toObject();
    EXPECT_EQ(orders.value(QStringLiteral("name")).toString(), QStringLiteral("Pedidos do mês de março - 2024"));
    expectRows(orders, {{text(QStringLiteral("Pedido")), text(QStringLiteral("Peso"))},
                        {text(QStringLiteral("P-1")), number(10.5)},
                        {text(QStringLiteral("P-2")), number(2)}});
}

TEST_P(SpreadsheetFormat, TitleRowIsBoldAndDataIsNot) {
    const QString path = pathFor(QStringLiteral("negrito"));
    writeAs(GetParam(), path, sampleWorkbook());
    const QJsonArray rows = sheetsOf(readSheet(path)).at(0).toObject().value(QStringLiteral("rows")).toArray();
    // Guards against a file without data rows, for which the loops below would check nothing and
    // pass.
    ASSERT_GE(rows.size(), 2);
    for (const QJsonValue& cell : rows.at(0).toArray()) EXPECT_TRUE(cell.toObject().value(QStringLiteral("bold")).toBool());
    for (const QJsonValue& cell : rows.at(1).toArray()) EXPECT_FALSE(cell.toObject().value(QStringLiteral("bold")).toBool());
}

TEST_P(SpreadsheetFormat, ColumnWidthsAreKeptInCharacters) {
    const QString path = pathFor(QStringLiteral("larguras"));
    writeAs(GetParam(), path, sampleWorkbook());
    const QJsonObject widths = sheetsOf(readSheet(path)).at(0).toObject().value(QStringLiteral("widths")).toObject();
    // A width of n characters is stored as n digits plus the cell padding (5 of a digit's 7 pixels).
    const QList<double> expected = {8, 30, 15};
    // Exactly three widths may be stored; a writer that gave one to every column would fail here.
    ASSERT_EQ(widths.size(), expected.size());
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_NEAR(widths.value(QString::number(c)).toDouble(), expected.at(c) + 5.0 / 7.0, 0.01) << "column " << c;
}

TEST_P(SpreadsheetFormat, ManyDistinctAndLongTextsReadBack) {
    Sheet sheet;
    sheet.name = QStringLiteral("Textos");
    sheet.headers = {QStringLiteral("Latin-1"), QStringLiteral("Unicode"), QStringLiteral("Repetido")};
    // The three columns try different storage needs: distinct Latin-1 texts, distinct texts with a
    // euro sign and an emoji, which takes two UTF-16 units, and one text repeated on all 3000
    // rows. The padded counter keeps the distinct texts at equal length.
    for (int i = 0; i < 3000; ++i)
        sheet.rows.append({QStringLiteral("Razão %1 São Paulo").arg(i, 5, 10, QLatin1Char('0')),
                           QStringLiteral("Preço € %1 😀 ok").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("mesmo texto")});
    // 303 characters, too many for a length kept in a single byte.
    const QString longLatin = QString(300, u'ç') + QStringLiteral("fim");
    QString longestUnicode;
    while (longestUnicode.size() < spreadsheet::maxTextLength) longestUnicode += QStringLiteral("€a");
    // The loop adds two characters at a time and can pass the limit by one, so the text is cut to
    // exactly the maximum.
    longestUnicode.truncate(spreadsheet::maxTextLength);
    sheet.rows.append({longLatin, longestUnicode, QString(spreadsheet::maxTextLength, u'x')});

    const QString path = pathFor(QStringLiteral("textos"));
    writeAs(GetParam(), path, {sheet});
    const QJsonObject book = readSheet(path);
    EXPECT_EQ(book.value(QStringLiteral("warnings")).toString(), QString());
    const QJsonArray rows = sheetsOf(book).at(0).toObject().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), sheet.rows.size() + 1);
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QJsonArray row = rows.at(r + 1).toArray();
        // Stops at the first difference, as one misplaced text would shift thousands after it.
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(row.at(c).toObject().value(QStringLiteral("v")).toString(), sheet.rows.at(r).at(c).toString())
                << "row " << r + 2 << ", column " << c + 1;
    }
}

TEST_P(SpreadsheetFormat, SheetWithoutTitlesOrRowsIsWritten) {
    Sheet titlesOnly{QStringLiteral("Só títulos"), {QStringLiteral("A")}, {}, {}};
    // Without titles the data starts on the first row of the sheet; no blank title row is left
    // above it.
    Sheet dataOnly{QStringLiteral("Sem títulos"), {}, {{QStringLiteral("x"), 1}}, {}};
    Sheet nothing{QStringLiteral("Vazia € 日本"), {}, {}, {}};  // a name beyond Latin-1
    const QString path = pathFor(QStringLiteral("vazias"));
    writeAs(GetParam(), path, {titlesOnly, dataOnly, nothing});
    const QJsonArray sheets = sheetsOf(readSheet(path));
    ASSERT_EQ(sheets.size(), 3);
    expectRows(sheets.at(0).toObject(), {{text(QStringLiteral("A"))}});
    expectRows(sheets.at(1).toObject(), {{text(QStringLiteral("x")), number(1)}});
    EXPECT_EQ(sheets.at(2).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Vazia € 日本"));
    EXPECT_TRUE(sheets.at(2).toObject().value(QStringLiteral("rows")).toArray().isEmpty());
}

TEST_P(SpreadsheetFormat, ReplacesAnExistingFile) {
    const QString path = pathFor(QStringLiteral("existente"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is long, so a workbook shorter than it, written over it in place, would
        // still end in these bytes.
        old.write(QByteArray(100000, 'z'));
    }
    writeAs(GetParam(), path, sampleWorkbook());
    EXPECT_EQ(sheetsOf(readSheet(path)).size(), 2);
    // The target is the sole entry left, with no backup or temporary file beside it.
    EXPECT_EQ(folderEntries(), QStringList{QFileInfo(path).fileName()});
}

TEST_P(SpreadsheetFormat, UnwritablePlaceRaisesAndLeavesNoFile) {
    QFile plainFile(m_folder.filePath(QStringLiteral("arquivo-comum")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    // One path lies in a folder that does not exist, the other treats an ordinary file as a
    // folder. Neither depends on access rights, so both fail for an administrator too.
    const QStringList paths = {m_folder.filePath(QStringLiteral("pasta-inexistente/planilha")) + extensionOf(GetParam()),
                               plainFile.fileName() + QStringLiteral("/planilha") + extensionOf(GetParam())};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        try {
            writeAs(GetParam(), path, sampleWorkbook());
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& error) {
            // The message must name the full path, so that the user knows which file could not be
            // written.
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("arquivo-comum")});
}

// Workbooks no format can hold: an error, and the file already at the target stays as it was.
struct BadWorkbook {
    const char* why;
    QList<Sheet> sheets;
    QString messagePart;
};

QList<BadWorkbook> badWorkbooks() {
    const Sheet fine{QStringLiteral("Dados"), {QStringLiteral("A")}, {{1}}, {}};
    // Each helper copies the valid sheet and changes one thing, so a case can fail for a single
    // reason.
    auto named = [&](const QString& name) { Sheet s = fine; s.name = name; return s; };
    // The value goes in the second data row and second column. With the title row counted,
    // messages must call it "linha 3, coluna 2".
    auto withCell = [&](const QVariant& value) { Sheet s = fine; s.rows = {{1}, {2, value}}; return s; };
    // Each case carries the part of the message that tells its error from the others. Names are
    // compared without regard to case, so "DADOS" repeats "Dados".
    return {
        {"no sheets", {}, QStringLiteral("Nenhuma planilha")},
        {"empty name", {named(QString())}, QStringLiteral("vazio")},
        {"name of 32 characters", {named(QString(32, u'a'))}, QStringLiteral("31 caracteres")},
        {"slash in name", {named(QStringLiteral("a/b"))}, QStringLiteral("não permitidos")},
        {"bracket in name", {named(QStringLiteral("Dados[1]"))}, QStringLiteral("não permitidos")},
        {"apostrophe at the ends", {named(QStringLiteral("'Dados'"))}, QStringLiteral("apóstrofo")},
        {"repeated name in another case", {fine, named(QStringLiteral("DADOS"))}, QStringLiteral("repetido")},
        {"text over 32767 characters", {withCell(QString(spreadsheet::maxTextLength + 1, u'x'))}, QStringLiteral("linha 3, coluna 2")},
        {"number that is not finite", {withCell(std::numeric_limits<double>::quiet_NaN())}, QStringLiteral("linha 3, coluna 2")},
        {"infinite number", {withCell(std::numeric_limits<double>::infinity())}, QStringLiteral("Valor numérico inválido")},
    };
}

TEST_P(SpreadsheetFormat, BadWorkbookRaisesAndKeepsTheExistingFile) {
    const QString path = pathFor(QStringLiteral("anterior"));
    const QByteArray previous = "conteúdo anterior";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }
    // All cases share one target, so its content is checked after each of them and not once at the
    // end.
    for (const BadWorkbook& bad : badWorkbooks()) {
        SCOPED_TRACE(bad.why);
        try {
            writeAs(GetParam(), path, bad.sheets);
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(bad.messagePart)) << error.message().toStdString();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), previous);
        EXPECT_EQ(folderEntries(), QStringList{QFileInfo(path).fileName()});
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, SpreadsheetFormat, testing::Values(Format::Xls, Format::Xlsx), formatName);

// ---------- limits of the older format ----------

class XlsFile : public testing::Test {
protected:
    // No parameter here: these tests call writeXls directly.
    QTemporaryDir m_folder;
};

Sheet numberGrid(int dataRows, int columns) {
    Sheet sheet;
    sheet.name = QStringLiteral("Grade");
    for (int c = 0; c < columns; ++c) sheet.headers.append(QStringLiteral("C%1").arg(c + 1));
    sheet.rows.reserve(dataRows);
    for (int r = 0; r < dataRows; ++r) {
        QVariantList row;
        // Each value encodes its place: row 2, column 3 holds 2003.25. The quarter is exact in
        // binary, so reading back loses nothing, and it keeps the numbers from being whole.
        for (int c = 0; c < columns; ++c) row.append(r * 1000.0 + c + 0.25);
        sheet.rows.append(row);
    }
    return sheet;
}

TEST_F(XlsFile, FullSheetOfTheFormatNeedsDifatAndReadsBack) {
    // 65,536 rows of 9 numbers make a stream of over 10 MB: more FAT sectors than the header lists.
    const Sheet sheet = numberGrid(65535, 9);
    const QString path = m_folder.filePath(QStringLiteral("grande.xls"));
    writeXls(path, {sheet});
    // 109 FAT sectors of 128 entries, each standing for a 512-byte sector, cover 7,143,424 bytes.
    // A larger file needs FAT sectors beyond those the header can list.
    EXPECT_GT(QFileInfo(path).size(), 109LL * 128 * 512);
    // Only a few rows are read, to keep the test quick. They are sheet rows with the title as row
    // 0, and they take in the first and last data rows and the edge between blocks of 32 rows.
    const QList<int> sampled = {1, 2, 31, 32, 33, 40000, 65535};
    const QJsonObject book = readSheetRows(path, sampled);
    EXPECT_EQ(book.value(QStringLiteral("warnings")).toString(), QString());
    const QJsonObject read = sheetsOf(book).at(0).toObject();
    EXPECT_EQ(read.value(QStringLiteral("rowCount")).toInt(), 65536);
    const QJsonArray rows = read.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), sampled.size());
    for (int i = 0; i < sampled.size(); ++i) {
        const QJsonArray row = rows.at(i).toArray();
        ASSERT_EQ(row.size(), 9);
        // One is taken off because sheet row 1 holds grid row 0.
        for (int c = 0; c < 9; ++c)
            EXPECT_DOUBLE_EQ(row.at(c).toObject().value(QStringLiteral("v")).toDouble(), (sampled.at(i) - 1) * 1000.0 + c + 0.25);
    }
}

TEST_F(XlsFile, BeyondTheFormatsRowsOrColumnsRaisesWithoutWriting) {
    const QString path = m_folder.filePath(QStringLiteral("excesso.xls"));
    // One step past each limit: 65,536 data rows make 65,537 with the title row, and 257 is one
    // column too many.
    for (const Sheet& sheet : {numberGrid(65536, 1), numberGrid(1, 257)}) {
        try {
            writeXls(path, {sheet});
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("65536 linhas e 256 colunas"))) << error.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(path));
    }
    // Exactly 256 columns must still be accepted.
    EXPECT_NO_THROW(writeXls(path, {numberGrid(1, 256)}));
}

// ---------- the workbook stream's records ----------

struct Record {
    quint16 type;
    qsizetype position;  // of the record header
    QByteArray body;
};

QList<Record> recordsOf(const QByteArray& stream) {
    // Walks the stream as a chain of records: two bytes of type, two of body length, both
    // little-endian, then the body. The walk ends when fewer than four bytes remain for a header.
    // A wrong length anywhere would put the later positions off, which the callers' checks would
    // notice.
    QList<Record> records;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        records.append({type, at, stream.mid(at + 4, size)});
        at += 4 + size;
    }
    return records;
}

QList<Sheet> manyStringsWorkbook() {
    Sheet sheet{QStringLiteral("Textos"), {QStringLiteral("T")}, {}, {}};
    // The euro sign puts the text outside Latin-1, so it needs two bytes per character.
    for (int i = 0; i < 3000; ++i) sheet.rows.append({QStringLiteral("Texto número %1 €").arg(i, 5, 10, QLatin1Char('0'))});
    return {sheet};
}

TEST(XlsWorkbookStream, SharedStringsContinueAndTheirIndexPointsAtStringStarts) {
    const QByteArray stream = biffWorkbookStream(manyStringsWorkbook());
    const QList<Record> records = recordsOf(stream);
    QList<qsizetype> recordStarts;
    int sst = -1;
    for (int i = 0; i < records.size(); ++i) {
        recordStarts.append(records.at(i).position);
        if (records.at(i).type == 0x00FC) sst = i;
        // 8224 bytes is the longest body a BIFF8 record may have, which is why a long string table
        // has to go on in further records.
        ASSERT_LE(records.at(i).body.size(), 8224);
    }
    ASSERT_GE(sst, 0);
    // Counts the continuation records directly after the string table. The lookup record must come
    // right behind the last of them.
    int continuations = 0;
    while (records.at(sst + 1 + continuations).type == 0x003C) ++continuations;
    EXPECT_GE(continuations, 5);  // 3,001 strings of 20 two-byte characters
    const Record& extSst = records.at(sst + 1 + continuations);
    ASSERT_EQ(extSst.type, 0x00FF);

    // Every bucket of the lookup record names the stream position of its first string.
    const int perBucket = qFromLittleEndian<quint16>(extSst.body.constData());
    const int buckets = int((extSst.body.size() - 2) / 8);
    // Division rounded up, so that a last, partly filled bucket counts. With 24 strings per
    // bucket, 3001 strings would need 126.
    EXPECT_EQ(buckets, (3001 + perBucket - 1) / perBucket);
    EXPECT_LE(buckets, 128);
    // The strings in the order the table must hold them: the title first, then the rows from top
    // to bottom. Bucket b starts at string b * perBucket.
    QStringList strings{QStringLiteral("T")};
    const Sheet sheet = manyStringsWorkbook().at(0);
    for (const QVariantList& row : sheet.rows) strings.append(row.at(0).toString());
    for (int b = 0; b < buckets; ++b) {
        const quint32 position = qFromLittleEndian<quint32>(extSst.body.constData() + 2 + 8 * b);
        const quint16 offset = qFromLittleEndian<quint16>(extSst.body.constData() + 6 + 8 * b);
        // The offset counts from the header of the record that holds the string, so position minus
        // offset must land on a record start. A continuation record counts as such a start too.
        EXPECT_TRUE(recordStarts.contains(qsizetype(position) - offset)) << "bucket " << b;
        const QString expected = strings.at(b * perBucket);
        // A string begins with its length in characters, two bytes, then a flag byte, then the
        // text. Reading the right length here shows that the position is a string's start.
        EXPECT_EQ(qFromLittleEndian<quint16>(stream.constData() + position), expected.size()) << "bucket " << b;
        // The lowest flag bit tells whether characters take two bytes or one. The title "T" could
        // be stored in one, unlike the row texts, so both are handled.
        const bool wide = stream.at(position + 2) & 1;
        const QString firstCharacter = wide ? QString(QChar(qFromLittleEndian<quint16>(stream.constData() + position + 3)))
                                            : QString(QChar(uchar(stream.at(position + 3))));
        EXPECT_EQ(firstCharacter, expected.left(1)) << "bucket " << b;
    }
}

TEST(XlsWorkbookStream, SheetListPointsAtEachWorksheetsStart) {
    const QByteArray stream = biffWorkbookStream(sampleWorkbook());
    const QList<Record> records = recordsOf(stream);
    QList<quint32> sheetStarts;
    // Each of these records describes one sheet, and its first four bytes give the position of
    // that sheet in the stream.
    for (const Record& record : records)
        if (record.type == 0x0085) sheetStarts.append(qFromLittleEndian<quint32>(record.body.constData()));
    ASSERT_EQ(sheetStarts.size(), 2);
    for (quint32 start : sheetStarts) {
        // The position must match a record header exactly, which proves more than finding the
        // right bytes there.
        const auto at = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.position == qsizetype(start); });
        ASSERT_NE(at, records.end());
        EXPECT_EQ(at->type, 0x0809);
        EXPECT_EQ(qFromLittleEndian<quint16>(at->body.constData() + 2), 0x0010);  // worksheet substream
    }
}

// ---------- the compound document ----------

class CompoundDocument : public testing::TestWithParam<int> {};

TEST_P(CompoundDocument, StreamReadsBackWhole) {
    // The parameter is the stream length in bytes. The buffer starts uninitialised and is filled
    // completely just below.
    QByteArray stream(GetParam(), Qt::Uninitialized);
    // Seeded with the length, so each size gets the same bytes on every run and a failure can be
    // repeated.
    QRandomGenerator generator{quint32(GetParam())};
    for (char& byte : stream) byte = char(generator.bounded(256));
    QByteArray expected = stream;
    // Short streams are expected back padded with zeros to 4096 bytes: one byte returns as itself
    // and 4095 zeros. Padding keeps them in ordinary sectors.
    if (expected.size() < 4096) expected.append(4096 - expected.size(), '\0');  // below the mini-stream cutoff

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("documento.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray document = compoundFileWithStream(QStringLiteral("Workbook"), stream);
    file.write(document);
    file.close();
    // The container is made of 512-byte sectors, the header included, so its length must be a
    // whole number of them.
    EXPECT_EQ(document.size() % 512, 0);

    const QJsonObject read = runReader(QStringLiteral("read_compound.py"), {path, QStringLiteral("Workbook")});
    EXPECT_EQ(read.value(QStringLiteral("warnings")).toString(), QString());
    EXPECT_EQ(read.value(QStringLiteral("size")).toInt(), expected.size());
    // Comparing a hash avoids passing up to 20 million bytes through the reader's JSON output.
    EXPECT_EQ(read.value(QStringLiteral("sha256")).toString(),
              QString::fromLatin1(QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex()));
}

// Around the mini-stream cutoff, around the 109 FAT sectors the header holds, and past the
// 127 more the first DIFAT sector holds.
INSTANTIATE_TEST_SUITE_P(Sizes, CompoundDocument,
                         testing::Values(1, 4095, 4096, 4097, 512 * 1000, 109 * 128 * 512 - 3 * 512, 109 * 128 * 512,
                                         109 * 128 * 512 + 1, 20 * 1000 * 1000));

// ---------- values as cells ----------

struct CellCase {
    const char* what;
    QVariant value;
    spreadsheet::CellKind kind;
    // Not compared for text and empty cells, whose 0 is a filler; likewise the text field counts
    // only for text cells.
    double number;
    QString text;
};

TEST(SpreadsheetCells, ValuesBecomeTheirNativeCellKinds) {
    using spreadsheet::CellKind;
    // Dates become day numbers counted from 1 on 01/01/1900. The spreadsheet calendar has a
    // 29/02/1900 that never existed, so 28/02 is 59 and 01/03 is 61, with 60 left unused. The time
    // is a fraction of the day, which makes noon .5. Earlier dates have no day number and become
    // text, as does a time alone.
    const QList<CellCase> cases = {
        {"invalid", QVariant(), CellKind::Empty, 0, {}},
        {"typed null number", QVariant(QMetaType::fromType<double>()), CellKind::Empty, 0, {}},
        {"null text", QVariant(QString()), CellKind::Empty, 0, {}},
        {"empty text", QVariant(QStringLiteral("")), CellKind::Empty, 0, {}},
        {"numeric text stays text", QVariant(QStringLiteral("0123")), CellKind::Text, 0, QStringLiteral("0123")},
        {"true", true, CellKind::Number, 1, {}},
        {"int", -7, CellKind::Number, -7, {}},
        {"unsigned 64-bit", QVariant::fromValue(quint64(1) << 40), CellKind::Number, 1099511627776.0, {}},
        {"float", 0.5f, CellKind::Number, 0.5, {}},
        {"first day of 1900", QDate(1900, 1, 1), CellKind::Date, 1, {}},
        {"last day before the fictitious 29/02/1900", QDate(1900, 2, 28), CellKind::Date, 59, {}},
        {"first day after it", QDate(1900, 3, 1), CellKind::Date, 61, {}},
        {"a date of 2024", QDate(2024, 1, 15), CellKind::Date, 45306, {}},
        {"noon", QDateTime(QDate(2024, 1, 15), QTime(12, 0)), CellKind::DateTime, 45306.5, {}},
        {"date before 1900 as text", QDate(1899, 12, 31), CellKind::Text, 0, QStringLiteral("31/12/1899")},
        {"date and time before 1900 as text", QDateTime(QDate(1850, 5, 2), QTime(8, 5, 3)), CellKind::Text, 0, QStringLiteral("02/05/1850 08:05:03")},
        {"time alone as text", QTime(8, 30), CellKind::Text, 0, QStringLiteral("08:30:00")},
        {"character", QChar(u'ç'), CellKind::Text, 0, QStringLiteral("ç")},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        const spreadsheet::Cell cell = spreadsheet::classifyCell(c.value);
        // Cast to int so that a failure prints the kinds as plain numbers.
        EXPECT_EQ(int(cell.kind), int(c.kind));
        if (c.kind == CellKind::Text) {
            EXPECT_EQ(cell.text, c.text);
        } else if (c.kind != CellKind::Empty) {
            EXPECT_DOUBLE_EQ(cell.number, c.number);
        }
    }
}

}  // namespace
