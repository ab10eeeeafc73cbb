/*
 * Exports a grid backed by a 40-row query and reads the written workbook back to compare its
 * cells. The path of each export comes from a scripted save dialog, so it has to be queued before
 * ExportaGridExcel is called. The remaining tests cover the ways out that leave the disk as it
 * was: an unsupported extension, a refused replacement and a cancelled dialog.
 */
#include "frame/GridExport.h"
#include "platform/DataSetModel.h"
#include "platform/Errors.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SheetReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>

using namespace kavro;
using namespace kavro::platform;

namespace {
// Returns the cell values of one row of the first sheet as text; row 0 is the header.
QStringList rowTexts(const QJsonObject& book, int row) {
    QStringList texts;
    for (const auto& cell : book["sheets"].toArray()[0].toObject()["rows"].toArray()[row].toArray())
        texts << cell.toObject()["v"].toVariant().toString();
    return texts;
}
}  // namespace

class GridExportTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Every value derives from the row number, so any row can be worked out: row 40 has weight
        // 40 * 1.5 = 60 and the date 40 days after 1 March 2026, which is 10 April.
        data.setSql("SELECT g AS sequencial_pedido, 'Cliente ' || g AS razao_social, g * 1.5 AS peso, "
                    "date '2026-03-01' + g AS emissao FROM generate_series(1, 40) g ORDER BY g");
        data.open();
        model.setColumns({{"SEQUENCIAL_PEDIDO", "Pedido"}, {"RAZAO_SOCIAL", "Razão Social"}, {"PESO", "Peso"},
                          {"EMISSAO", "Emissão"}});
        grid.setModel(&model);
        grid.setColumnHidden(1, true);  // hidden grid columns stay out of the file
        grid.resize(200, 80);           // far fewer rows on screen than in the data
    }
    // The order of these members matters: they are destroyed in reverse, so the grid goes before
    // its model and the model before the data it points to.
    DataSet data;
    DataSetModel model{&data};
    QTableView grid;
    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
};

TEST_F(GridExportTest, WritesEveryRowInBothFormatsWithTheSameCells) {
    // The second name has its extension in capitals, which must be accepted just like lower case.
    for (const QString name : {"grade.xlsx", "grade.XLS"}) {
        const QString path = dir.filePath(name);
        dialogs.nextSaveFileName(path);
        frame::ExportaGridExcel(&grid);
        const QJsonObject book = test::readSheet(path);
        ASSERT_FALSE(book.isEmpty()) << name.toStdString();
        const QJsonObject sheet = book["sheets"].toArray()[0].toObject();
        // The 40 data rows and the header make 41, although the small grid can show just a few of
        // them.
        EXPECT_EQ(sheet["rowCount"].toInt(), 41) << name.toStdString();
        EXPECT_EQ(rowTexts(book, 0), QStringList({"Pedido", "Peso", "Emissão"}));
        // With the header at index 0, index 40 is the last data row. The hidden column is left
        // out, so the cells are order number, weight and date.
        const QJsonArray last = sheet["rows"].toArray()[40].toArray();
        EXPECT_EQ(last[0].toObject()["t"].toString(), "number");
        EXPECT_EQ(last[0].toObject()["v"].toDouble(), 40.0);
        EXPECT_EQ(last[1].toObject()["v"].toDouble(), 60.0);
        EXPECT_EQ(last[2].toObject()["t"].toString(), "date");
        EXPECT_TRUE(last[2].toObject()["v"].toString().startsWith("2026-04-10")) << name.toStdString();
    }
    EXPECT_EQ(dialogs.messageTexts(), QStringList({QString::fromUtf8("Exportação do grid concluída."),
                                                   QString::fromUtf8("Exportação do grid concluída.")}));
    EXPECT_EQ(dialogs.saveTitles.value(0), "Exportar dados do grid");
    EXPECT_EQ(dialogs.saveFilters.value(0), "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
}

TEST_F(GridExportTest, RefusesOtherExtensionsAndNamesWithout) {
    for (const QString name : {"grade.csv", "grade"}) {
        dialogs.nextSaveFileName(dir.filePath(name));
        try {
            frame::ExportaGridExcel(&grid);
            // ADD_FAILURE records the problem and goes on, so the second name is still tried; FAIL
            // would leave the test at once.
            ADD_FAILURE() << "accepted " << name.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("Extensão de arquivo não suportada!"));
        }
        EXPECT_FALSE(QFile::exists(dir.filePath(name)));
    }
}

TEST_F(GridExportTest, ExistingFileIsKeptWhenReplacingIsRefused) {
    const QString path = dir.filePath("existe.xlsx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("original");
    // Closing the file puts its content on disk before the export looks at the path.
    f.close();
    dialogs.nextSaveFileName(path);
    // The refusal is queued in advance, as the question is asked in the middle of the export.
    dialogs.answerNext(ButtonNo);
    frame::ExportaGridExcel(&grid);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8("Arquivo já existe. Deseja substituí-lo?"));
    EXPECT_EQ(dialogs.messages()[0].buttons, ButtonYes | ButtonNo);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("original"));
}

TEST_F(GridExportTest, CancelledDialogWritesNothingAndSaysNothing) {
    // An empty file name stands for a cancelled save dialog, which must end the export without an
    // error or a completion message.
    dialogs.nextSaveFileName(QString());
    frame::ExportaGridExcel(&grid);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
