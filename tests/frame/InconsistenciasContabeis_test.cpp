// The accounting inconsistency list: its row count in the grid's footer, under "Empresa".
#include "frame/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/GridFooter.h"
#include "support/DatabaseTest.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace kavro;
using frame::TF_ProcessarContabilizacaoInconsistencia;

namespace {

// Each test starts and ends with an empty inconsistency table, so the footer total can only come
// from rows the test inserted itself.
class InconsistenciasContabeis : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("DELETE FROM kavro_fis.inconsistencia_contabilizacao");
    }
    void TearDown() override {
        exec("DELETE FROM kavro_fis.inconsistencia_contabilizacao");
        DatabaseTest::TearDown();
    }

    // The loop index serves as both chave and documento, so insere(3) stores keys 1, 2 and 3, all
    // for company 1. With zero the loop does not run and the table stays empty.
    static void insere(int quantas) {
        for (int i = 1; i <= quantas; ++i)
            exec("INSERT INTO kavro_fis.inconsistencia_contabilizacao "
                 "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                 "VALUES (1, kavro.sysdate(), :c, 'NF', :c, 'sem contrapartida')",
                 {{"c", i}});
    }

    // The horizontal span of a widget, in the window's coordinates.
    static QPair<int, int> faixa(const QWidget* w) {
        // Both span helpers map to the top-level window, because the label sits in the footer and
        // the column in the grid's header; only shared coordinates make their spans comparable.
        const int left = w->mapTo(w->window(), QPoint(0, 0)).x();
        return {left, left + w->width()};
    }

    // The column is a logical index, so the same number still finds it after the user moves it.
    // sectionViewportPosition already takes scrolling into account, hence the mapping from the
    // header's viewport.
    static QPair<int, int> faixaDaColuna(const QTableView* grade, int coluna) {
        const QHeaderView* cabecalho = grade->horizontalHeader();
        const int left =
            cabecalho->viewport()->mapTo(grade->window(), QPoint(cabecalho->sectionViewportPosition(coluna), 0)).x();
        return {left, left + cabecalho->sectionSize(coluna)};
    }
};

TEST_F(InconsistenciasContabeis, TotalNoRodapeDaGradeSobAColunaEmpresa) {
    const struct {
        int linhas;
        QString total;
    } casos[] = {{2, "Total:2"}, {0, "Total:0"}};
    for (const auto& caso : casos) {
        // SetUp runs once for both cases. Without this second delete, the two rows of the first
        // case would still be there and the empty case would show "Total:2".
        exec("DELETE FROM kavro_fis.inconsistencia_contabilizacao");
        insere(caso.linhas);
        TF_ProcessarContabilizacaoInconsistencia form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.lblTotal->text(), caso.total);
        ASSERT_EQ(form.DS_Inconsistencia->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Empresa");
        EXPECT_EQ(form.lblTotal->parentWidget(), form.cxGrid1Rodape);
        EXPECT_EQ(faixa(form.lblTotal), faixaDaColuna(form.cxGrid1, 0));
        // The footer's top edge must lie at or below the grid's bottom edge, both measured in the
        // form.
        EXPECT_GE(form.cxGrid1Rodape->mapTo(&form, QPoint(0, 0)).y(),
                  form.cxGrid1->mapTo(&form, QPoint(0, form.cxGrid1->height())).y())
            << "the footer is under the grid";
    }
}

TEST_F(InconsistenciasContabeis, ORodapeSegueAColunaQuandoElaMuda) {
    insere(3);
    TF_ProcessarContabilizacaoInconsistencia form;
    form.resize(500, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QHeaderView* cabecalho = form.cxGrid1->horizontalHeader();
    // A stretched last section takes its width from the view, which would override the widths set
    // below.
    cabecalho->setStretchLastSection(false);

    cabecalho->resizeSection(0, 140);
    EXPECT_EQ(faixa(form.lblTotal), faixaDaColuna(form.cxGrid1, 0)) << "resized";

    cabecalho->moveSection(cabecalho->visualIndex(0), 2);
    EXPECT_EQ(faixa(form.lblTotal), faixaDaColuna(form.cxGrid1, 0)) << "moved";

    // Column 0 keeps its 140 pixels. With three columns the total is 140 + 200 + 200 = 540, wider
    // than the 500 pixel form, so there is something to scroll.
    for (int c = 1; c < cabecalho->count(); ++c) cabecalho->resizeSection(c, 200);
    // The scroll bar's range follows from pending layout work, so events are processed before its
    // maximum is read.
    QCoreApplication::processEvents();
    form.cxGrid1->horizontalScrollBar()->setValue(form.cxGrid1->horizontalScrollBar()->maximum());
    EXPECT_EQ(faixa(form.lblTotal), faixaDaColuna(form.cxGrid1, 0)) << "scrolled";
    EXPECT_EQ(form.lblTotal->text(), "Total:3");
}

}  // namespace
