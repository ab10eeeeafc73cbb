// The Pathfind import screen on its own: what its list shows after an import, how its grid is
// laid out, and the spreadsheet its export button writes.
#include "routing/import/ImportacaoFixture.h"

#include "routing/import/ModeloInconsistencias.h"
#include "routing/import/TF_ImportacaoPathFindRotas.h"
#include "support/SheetReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::test::importacao::ImportacaoTest;

namespace {

// Exercises the import screen without the main screen: a return file is written to a temporary
// folder, handed to processaRetorno, and the outcome is read back from the grid's model, the
// recorded dialogs or the exported sheet. Two of the tests start from the same three-row import,
// and the list test adds a second import to show that the list starts over. Each test builds its
// own screen, so rows carry over only between imports made on the same one.
class TelaImportacaoPathfindTest : public ImportacaoTest {
protected:
    // The base set-up runs first. A fatal failure here makes GoogleTest skip the test body, so no
    // test writes into a folder that could not be created.
    void SetUp() override {
        ImportacaoTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    // The name is fixed and WriteOnly truncates, so a second call replaces the first file. The
    // QFile closes as the function returns, which puts the bytes on disk before the screen opens
    // the path.
    QString gravaRetorno(const QStringList& linhas) {
        const QString caminho = pasta.filePath("retorno.txt");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo(linhas));
        return caminho;
    }

    // An import that ends with three rows: a route whose plate is not registered (its row, order
    // 0) and, on a registered route, an order of another company and a cancelled one.
    double importaComInconsistencias(TF_ImportacaoPathFindRotas& tela) {
        // Order 9001 gets no row of its own: its route fails on the plate NAO-0000 and is listed
        // once, with order 0. Orders 9100 and 9004 sit under the registered plate and fail one by
        // one, which makes three rows.
        return tela.processaRetorno(gravaRetorno({cabecalho("NAO-0000", "01"), linhaPedido(9001, 1),
                                                  cabecalho("ABC-1D23", "02"), linhaPedido(9100, 1),
                                                  linhaPedido(9004, 2)}),
                                    1);
    }

    // Reads the model rather than the painted cells, so it works on a screen that was never shown.
    // A row becomes one string, such as "9100|ABC-1D23|" followed by its message, and row order is
    // kept.
    static QStringList linhas(const QTableView& grade) {
        QStringList todas;
        const QAbstractItemModel* m = grade.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c) celulas << m->index(r, c).data().toString();
            todas << celulas.join('|');
        }
        return todas;
    }

    // Removed with its contents when the fixture is destroyed; as GoogleTest builds a fixture per
    // test, files never pass from one test to another.
    QTemporaryDir pasta;
};

TEST_F(TelaImportacaoPathfindTest, ListaAsInconsistenciasNaOrdemEmQueSurgiram) {
    TF_ImportacaoPathFindRotas tela;
    EXPECT_EQ(tela.objectName(), "F_ImportacaoPathFindRotas");
    EXPECT_EQ(tela.windowTitle(), QString::fromUtf8("Importação Pathfind Inconsistências"));
    EXPECT_EQ(tela.cxGridPendentes->model()->rowCount(), 0);

    EXPECT_EQ(importaComInconsistencias(tela), 0);
    EXPECT_EQ(linhas(*tela.cxGridPendentes),
              QStringList({QString::fromUtf8("0|NAO-0000|Veículo não cadastrado."),
                           QString::fromUtf8("9100|ABC-1D23|O pedido não é da empresa selecionada."),
                           QString::fromUtf8("9004|ABC-1D23|O pedido está cancelado ou reprovado.")}));
    // The header keeps its own count and changes it on the model's signals, while rowCount() asks
    // the model directly. A list filled without signalling would pass the row check above and fail
    // here.
    EXPECT_EQ(tela.cxGridPendentes->verticalHeader()->count(), 3) << "the grid is told of the new rows";
    EXPECT_EQ(restos(), 0);

    // A second import on the same screen starts from an empty list.
    dialogos.clear();
    // Order 9001 was in the first file too. It goes through now under a registered plate, which it
    // could not do had the first import left it on a load list.
    EXPECT_GT(tela.processaRetorno(gravaRetorno({cabecalho("ABC-1D23", "01"), linhaPedido(9001, 1)}), 1), 0);
    EXPECT_EQ(dialogos.messageTexts(), QStringList{QString::fromUtf8(kImportadoComSucesso)});
    EXPECT_EQ(tela.cxGridPendentes->model()->rowCount(), 0);
    EXPECT_EQ(tela.cxGridPendentes->verticalHeader()->count(), 0);
}

TEST_F(TelaImportacaoPathfindTest, AGradeTemTresColunasSomenteLeituraAjustadasALargura) {
    TF_ImportacaoPathFindRotas tela;
    ASSERT_EQ(importaComInconsistencias(tela), 0);
    // Sized and shown before measuring, because the widths compared below come from the laid-out
    // viewport.
    tela.resize(900, 400);
    tela.show();
    QTableView* grade = tela.cxGridPendentes;
    QAbstractItemModel* m = grade->model();
    ASSERT_EQ(m->columnCount(), 3);
    QStringList titulos;
    for (int c = 0; c < 3; ++c) titulos << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titulos, QStringList({"Pedido", "Placa", "Mensagem"}));
    EXPECT_EQ(tela.findChild<QAbstractItemModel*>("cxGridPendentesDBTV"), m);

    // The flag and setData are checked apart: the flag stops a view from opening an editor, while
    // setData can be called by code that ignores flags.
    for (int c = 0; c < 3; ++c) {
        const QModelIndex celula = m->index(1, c);
        EXPECT_FALSE(m->flags(celula) & Qt::ItemIsEditable) << c;
        EXPECT_FALSE(m->setData(celula, "x", Qt::EditRole)) << c;
    }
    EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Fitted: the columns fill the grid's width exactly, with no horizontal scrolling.
    int larguras = 0;
    for (int c = 0; c < 3; ++c) larguras += grade->horizontalHeader()->sectionSize(c);
    EXPECT_EQ(larguras, grade->viewport()->width());
    EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0);
    const int antes = grade->horizontalHeader()->sectionSize(2);
    tela.resize(1200, 400);
    // Delivers the pending layout and resize events, so the widths summed next belong to the
    // 1200-pixel screen.
    QCoreApplication::processEvents();
    larguras = 0;
    for (int c = 0; c < 3; ++c) larguras += grade->horizontalHeader()->sectionSize(c);
    EXPECT_EQ(larguras, grade->viewport()->width());
    EXPECT_GT(grade->horizontalHeader()->sectionSize(2), antes) << "the message takes the width gained";
}

TEST_F(TelaImportacaoPathfindTest, ExportarGravaAPlanilhaDaLista) {
    TF_ImportacaoPathFindRotas tela;
    ASSERT_EQ(importaComInconsistencias(tela), 0);
    EXPECT_EQ(tela.btnExportarExcel->toolTip(), "Exportar");

    const QString planilha = pasta.filePath("inconsistencias.xlsx");
    dialogos.clear();
    // The answer to the save question has to be in place before the click that asks it.
    dialogos.nextSaveFileName(planilha);
    tela.btnExportarExcel->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList{QString::fromUtf8("Exportação do grid concluída.")});
    ASSERT_TRUE(QFileInfo::exists(planilha));

    const QJsonObject livro = kavro::test::readSheet(planilha);
    const QJsonArray linhasPlanilha = livro["sheets"].toArray()[0].toObject()["rows"].toArray();
    // One heading row plus the three listed rows, so sheet row r is grid row r - 1: sheet row 2
    // holds order 9100.
    ASSERT_EQ(linhasPlanilha.size(), 4);
    auto celula = [&](int r, int c) { return linhasPlanilha[r].toArray()[c].toObject(); };
    EXPECT_EQ(celula(0, 0)["v"].toString(), "Pedido");
    EXPECT_EQ(celula(0, 1)["v"].toString(), "Placa");
    EXPECT_EQ(celula(0, 2)["v"].toString(), "Mensagem");
    // The order goes out as a number, not as text, so a spreadsheet can sort and filter it by
    // value.
    EXPECT_EQ(celula(2, 0)["t"].toString(), "number");
    EXPECT_EQ(celula(2, 0)["v"].toDouble(), 9100.0);
    EXPECT_EQ(celula(2, 1)["v"].toString(), "ABC-1D23");
    EXPECT_EQ(celula(2, 2)["v"].toString(), QString::fromUtf8("O pedido não é da empresa selecionada."));
    EXPECT_EQ(celula(3, 0)["v"].toDouble(), 9004.0);
    EXPECT_EQ(celula(1, 2)["v"].toString(), QString::fromUtf8("Veículo não cadastrado."));
}

}  // namespace
