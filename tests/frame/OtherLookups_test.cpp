/*
 * Drives three lookup dialogs against test tables and checks what they list, which keys and
 * buttons they answer, and what Open hands back. A fixture keeps one dialog object, so a test can
 * open it twice and see what survives in between. Open runs a modal loop, so the steps are
 * registered with dialogs.onModal first and run inside it; rows and widgets are read there, while
 * results, messages and reset parameters are checked after Open returns. Result columns are
 * counted from 1, grid columns and titles from 0.
 */
#include "frame/TF_PesquisaGlobal.h"
#include "frame/TF_PesquisaGlobal2.h"
#include "frame/TF_PesquisaGlobal5Report.h"
#include "LookupFixture.h"

#include <QCheckBox>
#include <QCoreApplication>

using namespace kavro;
using frame::pgStyle;

namespace {

// ---------------------------------------------------------------- TF_PesquisaGlobal

class PesquisaGlobal : public test::LookupFixture {
protected:
    void SetUp() override {
        LookupFixture::SetUp();
        exec("INSERT INTO pesquisa_teste VALUES (6, NULL, 1, NULL)");
        // The dialog fills :WordSearch. The column side is in upper case, so the bound text must
        // be too: "cai" typed in small letters has to find rows 1, 2 and 4.
        dialog.Query->setSql("SELECT codigo, descricao FROM pesquisa_teste WHERE upper(descricao) LIKE :WordSearch");
        dialog.WordSearch = true;
        dialog.ResultField = 2;
    }
    // The handler has to be set before Open, which does not return until the dialog is done. It
    // hands back d.result(), so the outcome is that of the button drive pressed.
    QVariant open(std::function<void(frame::TF_PesquisaGlobal&)> drive) {
        dialogs.onModal([&](QDialog& d) {
            showActive(d);
            drive(static_cast<frame::TF_PesquisaGlobal&>(d));
            return d.result();
        });
        return dialog.Open();
    }
    // Return starts the search with the mode then in force, so the mode is clicked first. Without
    // the clear, a second call in the same opening would add to the earlier text: "cai" and then
    // "o" would give "caio".
    static void searchFor(frame::TF_PesquisaGlobal& d, QRadioButton* mode, const QString& text) {
        QTest::mouseClick(mode, Qt::LeftButton);
        d.Word_Search->clear();
        QTest::keyClicks(d.Word_Search, text);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    }
    frame::TF_PesquisaGlobal dialog;
};

TEST_F(PesquisaGlobal, OpensWithEveryRowWhoseColumnIsNotEmpty) {
    QList<int> rows;
    open([&](frame::TF_PesquisaGlobal& d) {
        EXPECT_TRUE(d.Word_Search->text().isEmpty());
        EXPECT_TRUE(d.Word_Search->hasFocus());
        rows = listed(d);
        d.B_Cancela->click();
    });
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4, 5}));  // 6 has no description: '%%' does not match NULL
}

TEST_F(PesquisaGlobal, ModesPutTheWildcards) {
    open([&](frame::TF_PesquisaGlobal& d) {
        searchFor(d, d.RadioButton2, "cai");
        auto rows = listed(d);
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (QList<int>{1, 2, 4}));
        EXPECT_TRUE(d.DBGrid1->hasFocus());
        searchFor(d, d.RadioButton3, "o");
        rows = listed(d);
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (QList<int>{3, 5}));
        // The apostrophe sits inside the text of row 2, so this mode needs a wildcard on both
        // sides of it.
        searchFor(d, d.RadioButton1, "'");
        EXPECT_EQ(listed(d), QList<int>{2});
        d.B_Cancela->click();
    });
}

TEST_F(PesquisaGlobal, ReturnsTheResultColumnAndKeepsTheRow) {
    QVariant result = open([&](frame::TF_PesquisaGlobal& d) {
        searchFor(d, d.RadioButton1, "prego");
        d.B_OK->click();
    });
    EXPECT_EQ(result.toString(), "Prego");
    // The chosen row has to be kept apart from the query, which is closed by now: field 1 still
    // gives 5 and field 2 still gives Prego.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 5);
    EXPECT_EQ(dialog.GetResults(2).toString(), "Prego");
    EXPECT_FALSE(dialog.Query->isOpen());
    EXPECT_TRUE(open([](frame::TF_PesquisaGlobal& d) { d.B_Cancela->click(); }).isNull());
}

// The direction depends on the click before: the first on column 0 sorts up, the second down. The
// old clause and its trailing marker have to be exchanged, not added to, since a second order by
// after the first would not parse.
TEST_F(PesquisaGlobal, SameTitleTwiceSortsAscendingThenDescending) {
    open([&](frame::TF_PesquisaGlobal& d) {
        clickTitle(d.DBGrid1, 0);
        EXPECT_EQ(listed(d), (QList<int>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(d.Query->sql().endsWith("order by \"codigo\" ASC /* ORDER ASC */"));
        clickTitle(d.DBGrid1, 0);
        EXPECT_EQ(listed(d), (QList<int>{5, 4, 3, 2, 1}));
        EXPECT_TRUE(d.Query->sql().endsWith("order by \"codigo\" DESC /* ORDER DESC */"));
        EXPECT_TRUE(d.Query->sql().contains(" where upper(descricao) LIKE :WordSearch order by"));
        d.B_Cancela->click();
    });
    EXPECT_TRUE(errors.isEmpty());
}

// This statement has an ORDER BY inside the subquery, ahead of its WHERE, and sorting by a title
// fails on it. The dialog has to put the old text back and also open it again: the three rows of
// LIMIT 3 must still be listed, not an empty grid.
TEST_F(PesquisaGlobal, FailedSortPutsThePreviousQueryBack) {
    const QString sql =
        "SELECT * FROM (SELECT codigo, descricao FROM pesquisa_teste ORDER BY codigo LIMIT 3) x "
        "WHERE upper(descricao) LIKE :WordSearch";
    dialog.Query->setSql(sql);
    open([&](frame::TF_PesquisaGlobal& d) {
        clickTitle(d.DBGrid1, 1);
        EXPECT_EQ(d.Query->sql(), sql);
        EXPECT_EQ(listed(d).size(), 3);
        d.B_Cancela->click();
    });
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Erro no filtro!"});
    EXPECT_TRUE(errors.isEmpty());  // a silent end, nothing for the exception dialog
}

// ---------------------------------------------------------------- TF_PesquisaGlobal2

class PesquisaGlobal2 : public test::LookupFixture {
protected:
    frame::TF_PesquisaGlobal2 dialog;
};

// Open's numbers count from 1: result column 3 is descricao, after rowid and codigo, and operator
// 2 is Iniciado, after Contendo. The alias rowid gets no special handling here, so it is offered
// in ComboBox1 and shown in the grid.
TEST_F(PesquisaGlobal2, NeverClosesByItselfAndShowsEveryColumn) {
    dialogs.onModal([&](QDialog& d) {
        auto& dlg = static_cast<frame::TF_PesquisaGlobal2&>(d);
        showActive(d);
        auto* columns = d.findChild<QComboBox*>("ComboBox1");
        auto* ops = d.findChild<QComboBox*>("ComboBox2");
        EXPECT_EQ(columns->itemText(0), "ROWID");
        EXPECT_FALSE(dlg.DBGrid1->isColumnHidden(0));
        EXPECT_EQ(ops->itemText(0), "Contendo");
        EXPECT_EQ(ops->currentText(), "Iniciado");
        EXPECT_TRUE(dlg.B_Pesquisa->isEnabled());  // also without text
        search(dlg, "DESCRICAO", "Iniciado", "pre");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(listed(dlg), QList<int>{5});
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
        return d.result();
    });
    QVariant r = dialog.Open("SELECT ctid::text AS rowid, codigo, descricao FROM pesquisa_teste", 3, 3, 2,
                             pgStyle::pgWordSearch);
    EXPECT_EQ(r.toString(), "Prego");
}

// ---------------------------------------------------------------- TF_PesquisaGlobal5Report

class PesquisaGlobal5Report : public test::LookupFixture {
protected:
    void SetUp() override {
        LookupFixture::SetUp();
        // A temporary table can last as long as the session, so one left by an earlier test is
        // dropped first. The pg_temp prefix keeps the DROP away from a permanent table with the
        // same name.
        exec("DROP TABLE IF EXISTS pg_temp.report_teste");
        exec("CREATE TEMP TABLE report_teste (codigo integer, nome text, ativo integer)");
        exec("INSERT INTO report_teste VALUES (10, 'Alfa', 1), (20, 'Beta', 1), (30, 'Gama', 0), (40, 'Delta', 1), "
             "(50, 'Epsilon', 0)");
    }
    // Opens over `sql`, lets the opening search run, then `drive`.
    std::optional<QStringList> open(const QString& sql, bool multiple,
                                    std::function<void(frame::TF_PesquisaGlobal5Report&)> drive) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multiple;
        dialogs.onModal([&](QDialog& d) {
            d.show();
            d.activateWindow();
            // The opening search may close the dialog before it becomes active.
            QTest::qWaitFor([&] { return d.isActiveWindow() || !d.isVisible(); });
            QCoreApplication::processEvents();
            // When the opening search closes the dialog by itself, drive is not called and its
            // expectations do not run. A test that relies on them has to check that it was.
            if (d.isVisible()) drive(static_cast<frame::TF_PesquisaGlobal5Report&>(d));
            return d.result();
        });
        return dialog.Open();
    }
    static void expectDefaults(const frame::TParametrosPesquisa& p) {
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgStyle::pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
    // The leading constant is the tick column, grid column 0. ResultField does not count it: with
    // the default of 1 the result is codigo.
    static const char* multiSql() { return "SELECT 0 AS sel, codigo, nome, ativo FROM report_teste ORDER BY codigo"; }
    frame::TF_PesquisaGlobal5Report dialog;
};

TEST_F(PesquisaGlobal5Report, OpensWithTheActiveRowsAndRefusesNoSituation) {
    auto chosen = open("SELECT codigo, nome, ativo FROM report_teste ORDER BY codigo", false,
                       [&](frame::TF_PesquisaGlobal5Report& d) {
                           EXPECT_TRUE(d.pnlAtivo->isVisible());
                           EXPECT_EQ(listed(d), (QList<int>{10, 20, 40}));
                           QTest::mouseClick(d.chkAtivos, Qt::LeftButton);  // neither box left
                           EXPECT_EQ(listed(d), (QList<int>{10, 20, 40}));
                           // The refused click leaves chkAtivos unticked. With it ticked again,
                           // this click would list all five rows and not 30 and 50 alone.
                           QTest::mouseClick(d.chkInativos, Qt::LeftButton);
                           EXPECT_EQ(listed(d), (QList<int>{30, 50}));
                           EXPECT_EQ(d.model->data(d.model->index(0, 1), Qt::ForegroundRole).value<QColor>(),
                                     QColor(Qt::red));
                           QTest::mouseClick(d.chkAtivos, Qt::LeftButton);  // both: every row
                           EXPECT_EQ(listed(d).size(), 5);
                           EXPECT_EQ(d.model->data(d.model->index(0, 1), Qt::ForegroundRole).value<QColor>(),
                                     QColor(Qt::black));
                           QTest::keyClick(d.DBGrid1, Qt::Key_Down);
                           d.B_OK->click();
                       });
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (QStringList{"20", "Beta", "1"}));  // every column of the current row
    expectDefaults(dialog.parametrosPesquisa);
}

TEST_F(PesquisaGlobal5Report, MultipleSelectionReturnsTheTickedRowsResultColumn) {
    auto chosen = open(multiSql(), true, [&](frame::TF_PesquisaGlobal5Report& d) {
        EXPECT_TRUE(d.pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(d.DBGrid1->isColumnHidden(0));
        auto* columns = d.findChild<QComboBox*>("ComboBox1");
        QStringList items;
        for (int i = 0; i < columns->count(); ++i) items << columns->itemText(i);
        EXPECT_EQ(items, (QStringList{"CODIGO", "NOME"}));  // neither the tick nor the active flag
        QTest::mouseClick(d.chkInativos, Qt::LeftButton);   // active and inactive
        ASSERT_EQ(listed(d).size(), 5);
        for (int row : {0, 2, 4}) d.model->setData(d.model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        d.B_OK->click();
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (QStringList{"10", "30", "50"}));
}

TEST_F(PesquisaGlobal5Report, SelectionButtonsTickUntickAndInvert) {
    auto chosen = open(multiSql(), true, [&](frame::TF_PesquisaGlobal5Report& d) {
        d.b_SelecionarTodos->click();
        EXPECT_EQ(d.Query->rowsWhere("SEL", 1).size(), 3);
        d.b_DesmarcarTodos->click();
        EXPECT_TRUE(d.Query->rowsWhere("SEL", 1).isEmpty());
        d.model->setData(d.model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        // Just 20 is ticked before this, so inverting leaves 10 and 40. The inactive 30 and 50 are
        // not in the list and stay out of the result.
        d.b_InverterSelecao->click();
        d.B_OK->click();
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (QStringList{"10", "40"}));
}

// The one row closes the dialog during the opening search and is returned though nobody ticked it.
// ResultField 2 skips sel and counts codigo, nome, which gives Delta. Code 40 is active, so the
// opening filter lets it through.
TEST_F(PesquisaGlobal5Report, SingleRowWithMultipleSelectionGivesItsResultColumn) {
    dialog.parametrosPesquisa.ResultField = 2;
    auto chosen = open("SELECT 0 AS sel, codigo, nome, ativo FROM report_teste WHERE codigo = 40", true,
                       [](frame::TF_PesquisaGlobal5Report&) { ADD_FAILURE() << "the dialog should have closed"; });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QStringList{"Delta"});
}

TEST_F(PesquisaGlobal5Report, CancelGivesNoListAndResetsTheParameters) {
    dialog.parametrosPesquisa.DefaultField = 3;
    auto chosen = open(multiSql(), true, [](frame::TF_PesquisaGlobal5Report& d) { d.B_Cancela->click(); });
    EXPECT_FALSE(chosen.has_value());
    expectDefaults(dialog.parametrosPesquisa);
}

TEST_F(PesquisaGlobal5Report, NothingOfAnEarlierSearchNarrowsTheNextOpening) {
    const char* sql = "SELECT codigo, nome, ativo FROM report_teste ORDER BY codigo";
    auto first = open(sql, false, [](frame::TF_PesquisaGlobal5Report& d) { search(d, "NOME", "Iniciado", "be"); });
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->value(1), "Beta");
    // If "be" were still applied, the second opening would find one row and close before drive
    // ran, and the expectations in it would be skipped without notice. The flag catches that.
    bool shown = false;
    auto second = open(sql, false, [&](frame::TF_PesquisaGlobal5Report& d) {
        shown = true;
        EXPECT_TRUE(d.findChild<QLineEdit*>("Word_Search")->text().isEmpty());
        EXPECT_EQ(listed(d), (QList<int>{10, 20, 40}));  // the active rows, as at a first opening
        d.B_Cancela->click();
    });
    EXPECT_TRUE(shown) << "the dialog chose a row by itself";
    EXPECT_FALSE(second.has_value());
}

TEST_F(PesquisaGlobal5Report, DatabaseErrorReachesTheCaller) {
    dialog.parametrosPesquisa.Sql = "SELECT nao_existe FROM report_teste";
    EXPECT_THROW(dialog.Open(), DbError);
    expectDefaults(dialog.parametrosPesquisa);
}

// Two names are refused: the first is an expression and not an identifier, the second is a proper
// identifier but no column of this query.
TEST_F(PesquisaGlobal5Report, ActiveColumnMustBeAnIdentifierOfTheQuery) {
    dialog.parametrosPesquisa.Sql = "SELECT codigo, nome FROM report_teste";
    dialog.parametrosPesquisa.nomeCampoAtivo = "ativo = 1 OR 1";
    EXPECT_THROW(dialog.Open(), AppError);
    // The failed Open reset the parameters, so both are set again.
    dialog.parametrosPesquisa.Sql = "SELECT codigo, nome FROM report_teste";
    dialog.parametrosPesquisa.nomeCampoAtivo = "situacao";
    EXPECT_THROW(dialog.Open(), AppError);
    expectDefaults(dialog.parametrosPesquisa);
}

TEST_F(PesquisaGlobal5Report, WithoutActiveColumnEveryRowIsListed) {
    auto chosen = open("SELECT codigo, nome FROM report_teste ORDER BY codigo", false,
                       [&](frame::TF_PesquisaGlobal5Report& d) {
                           EXPECT_FALSE(d.pnlAtivo->isVisible());
                           EXPECT_EQ(listed(d).size(), 5);
                           // Gama is inactive in the table, but without that column in the query
                           // nothing filters it out. As the single match it is returned without a
                           // click on OK.
                           search(d, "NOME", "Iniciado", "gam");
                       });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (QStringList{"30", "Gama"}));
}

}  // namespace
