/*
 * Exercises one lookup dialog over the five-row test table: searching by column, operator and case
 * mode, choosing or cancelling, sorting by title and reporting bad input. The steps are registered
 * before Open and run inside its modal loop, where lists and SQL text are read, because the query
 * is closed when Open ends. A search that leaves one row closes the dialog by itself with that
 * row, while several rows wait for OK or Return. Input errors end up in the shared errors list and
 * leave the dialog open; errors in the caller's SQL or order column come out of Open as
 * exceptions.
 */
#include "frame/TF_PesquisaGlobal5.h"
#include "LookupFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

using namespace kavro;
using frame::pgStyle;
using frame::TF_PesquisaGlobal5;

namespace {

class PesquisaGlobal5 : public test::LookupFixture {
protected:
    // Opens the dialog over the test table with the search panel, runs `drive` on it.
    QVariant open(std::function<void(TF_PesquisaGlobal5&)> drive, int resultField = 1, const QString& order = {}) {
        dialogs.onModal([&](QDialog& d) {
            showActive(d);
            drive(static_cast<TF_PesquisaGlobal5&>(d));
            return d.result();
        });
        // Fields are counted from 1: result column 1 is codigo, 2 descricao, 3 valor. Default
        // field 2 preselects DESCRICAO.
        return dialog.Open(tableSql(), resultField, 2, 1, pgStyle::pgWordSearch, order);
    }
    TF_PesquisaGlobal5 dialog;
};

struct SearchCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters and digits.
    const char* name;
    const char* column;
    const char* op;
    QString value;
    const char* mode;  // RadioMaiuscula, RadioMinuscula, RadioIdentico
    QList<int> expected;
};

class PesquisaGlobal5Search : public PesquisaGlobal5, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PesquisaGlobal5Search, ListsTheMatchingRows) {
    const SearchCase& c = GetParam();
    QList<int> rows;
    open([&](TF_PesquisaGlobal5& d) {
        search(d, c.column, c.op, c.value, d.findChild<QRadioButton*>(c.mode));
        rows = listed(d);
        // The typed value reaches the database as a parameter, never inside the text (in no case:
        // the case modes change the value's case).
        if (c.value.size() > 2) {
            // Shorter values are left out because they can stand in the statement by chance: "GO"
            // is part of codigo, and this check ignores case.
            EXPECT_FALSE(d.Query->sql().contains(c.value, Qt::CaseInsensitive)) << d.Query->sql().toStdString();
        }
    });
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.expected);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Rows 1 and 2 begin with "Cai" and row 4 with the same letters in another case, so "cai" finds
// all three in upper-case mode but "Cai" just two in identical mode. Numbers are read the
// Brazilian way: "1.000" is a thousand, as all five rows are below it, and "10,5" has a decimal
// comma. Contendo, Iniciado and Finalizado match numbers and dates as shown, so ",5" finds 10,5
// and 0,5. Row 5 has no date and matches no date condition, not even <> or an empty Contendo.
INSTANTIATE_TEST_SUITE_P(
    Operators, PesquisaGlobal5Search,
    ::testing::Values(
        SearchCase{"TextStartsUpper", "DESCRICAO", "Iniciado", "cai", "RadioMaiuscula", {1, 2, 4}},
        SearchCase{"TextStartsIdentical", "DESCRICAO", "Iniciado", "Cai", "RadioIdentico", {1, 2}},
        SearchCase{"TextStartsIdenticalWrongCase", "DESCRICAO", "Iniciado", "cAI", "RadioIdentico", {}},
        SearchCase{"TextContainsLower", "DESCRICAO", "Contendo", "CAIXA", "RadioMinuscula", {1, 2}},
        SearchCase{"TextEnds", "DESCRICAO", "Finalizado", "GO", "RadioMaiuscula", {5}},
        SearchCase{"TextEquals", "DESCRICAO", "=", "caixa", "RadioMaiuscula", {1}},
        SearchCase{"TextLess", "DESCRICAO", "<", "C", "RadioMaiuscula", {3}},
        SearchCase{"TextNotEqual", "DESCRICAO", "<>", "caixa", "RadioMaiuscula", {2, 3, 4, 5}},
        SearchCase{"Apostrophe", "DESCRICAO", "Contendo", "d'agua", "RadioMaiuscula", {2}},
        SearchCase{"ApostropheAlone", "DESCRICAO", "Contendo", "'", "RadioIdentico", {2}},
        SearchCase{"Backslash", "DESCRICAO", "Contendo", "a\\f", "RadioMaiuscula", {3}},
        SearchCase{"BackslashAtTheEnd", "DESCRICAO", "Iniciado", "barra\\", "RadioMaiuscula", {3}},
        SearchCase{"BackslashEquals", "DESCRICAO", "=", "Barra\\Ferro", "RadioIdentico", {3}},
        SearchCase{"NumberEquals", "CODIGO", "=", "2", "RadioMaiuscula", {2}},
        SearchCase{"NumberGreater", "CODIGO", ">", "3", "RadioMaiuscula", {4, 5}},
        SearchCase{"NumberLessOrEqual", "CODIGO", "<=", "2", "RadioMaiuscula", {1, 2}},
        SearchCase{"NumberNotEqual", "CODIGO", "<>", "1", "RadioMaiuscula", {2, 3, 4, 5}},
        SearchCase{"NumberContains", "CODIGO", "Contendo", "4", "RadioMaiuscula", {4}},
        SearchCase{"DecimalEquals", "VALOR", "=", "20", "RadioMaiuscula", {2}},
        SearchCase{"DecimalGreaterOrEqualBrazilian", "VALOR", ">=", "10,5", "RadioMaiuscula", {1, 2, 4}},
        SearchCase{"DecimalThousands", "VALOR", "<", "1.000", "RadioMaiuscula", {1, 2, 3, 4, 5}},
        SearchCase{"DecimalStartsAsShown", "VALOR", "Iniciado", "10", "RadioMaiuscula", {1, 4}},
        SearchCase{"DecimalContainsComma", "VALOR", "Contendo", ",5", "RadioMaiuscula", {1, 5}},
        SearchCase{"DateEquals", "DATA", "=", "05/01/2024", "RadioMaiuscula", {1, 4}},
        SearchCase{"DateGreater", "DATA", ">", "01/02/2024", "RadioMaiuscula", {2, 3}},
        SearchCase{"DateNotEqual", "DATA", "<>", "05/01/2024", "RadioMaiuscula", {2, 3}},
        SearchCase{"DateStartsAsShown", "DATA", "Iniciado", "05/01", "RadioMaiuscula", {1, 4}},
        SearchCase{"DateEndsAsShown", "DATA", "Finalizado", "/2024", "RadioMaiuscula", {1, 2, 3, 4}},
        SearchCase{"EmptyContainsListsNonEmpty", "DATA", "Contendo", "", "RadioMaiuscula", {1, 2, 3, 4}},
        SearchCase{"EmptyEqualsFindsNothing", "CODIGO", "=", "", "RadioMaiuscula", {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5, SingleRowClosesTheDialogWithThatRow) {
    // Starts as true, so the test also fails if drive does not run.
    bool visibleAfterSearch = true;
    QVariant result = open(
        [&](TF_PesquisaGlobal5& d) {
            search(d, "DESCRICAO", "Iniciado", "pre");
            visibleAfterSearch = d.isVisible();
        },
        3);
    EXPECT_FALSE(visibleAfterSearch);
    EXPECT_DOUBLE_EQ(result.toDouble(), 0.5);
    EXPECT_FALSE(dialog.Query->isOpen());  // closed when Open ends
}

TEST_F(PesquisaGlobal5, SeveralRowsStayWithTheFirstCurrent) {
    QVariant result = open([&](TF_PesquisaGlobal5& d) {
        search(d, "DESCRICAO", "Iniciado", "cai");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.currentRow(), 0);
        QTest::keyClick(d.DBGrid1, Qt::Key_Down);
        d.B_OK->click();
    });
    EXPECT_EQ(result.toInt(), 2);
}

// One dialog object goes through four openings, so the result of a cancel must not stick to the
// next one.
TEST_F(PesquisaGlobal5, CancelEscAndCloseBoxGiveNull) {
    EXPECT_TRUE(open([](TF_PesquisaGlobal5& d) { d.B_Cancela->click(); }).isNull());
    EXPECT_TRUE(open([](TF_PesquisaGlobal5& d) { QTest::keyClick(&d, Qt::Key_Escape); }).isNull());
    EXPECT_TRUE(open([](TF_PesquisaGlobal5& d) { d.close(); }).isNull());
    // After a cancel, OK still returns the row.
    EXPECT_EQ(open([](TF_PesquisaGlobal5& d) { d.B_OK->click(); }).toInt(), 1);
}

TEST_F(PesquisaGlobal5, EscWithTheColumnOrOperatorListOpenClosesOnlyTheList) {
    for (const char* lista : {"ComboBox1", "ComboBox2"}) {
        SCOPED_TRACE(lista);
        bool dialogoAberto = false;
        const QVariant escolhido = open([&](TF_PesquisaGlobal5& d) {
            auto* combo = d.findChild<QComboBox*>(lista);
            combo->setFocus();
            combo->showPopup();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            // While a list is open the key belongs to the popup, so it is sent there and not to
            // the dialog; the popup itself takes it when no widget in it has the focus.
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            dialogoAberto = d.isVisible();
            // The dialog's own Esc still cancels it.
            if (dialogoAberto) QTest::keyClick(combo, Qt::Key_Escape);
        });
        EXPECT_TRUE(dialogoAberto);
        EXPECT_TRUE(escolhido.isNull());
    }
}

// Return has two meanings, by focus: in the text it searches, in the grid it chooses. The search
// moves the focus to the grid with the first row current, so two steps down reach the third row,
// code 4.
TEST_F(PesquisaGlobal5, EnterSearchesFromTheTextThenChoosesFromTheGrid) {
    QVariant result = open([&](TF_PesquisaGlobal5& d) {
        QLineEdit* word = d.findChild<QLineEdit*>("Word_Search");
        auto* columns = d.findChild<QComboBox*>("ComboBox1");
        columns->setCurrentIndex(columns->findText("DESCRICAO"));
        word->clear();
        QTest::keyClicks(word, "caix");
        QTest::keyClick(word, Qt::Key_Return);
        EXPECT_EQ(listed(d), (QList<int>{1, 2, 4}));
        EXPECT_TRUE(d.DBGrid1->hasFocus());
        QTest::keyClick(d.DBGrid1, Qt::Key_Down);
        QTest::keyClick(d.DBGrid1, Qt::Key_Down);
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(result.toInt(), 4);
}

TEST_F(PesquisaGlobal5, SearchButtonEnabledOnlyWithText) {
    open([&](TF_PesquisaGlobal5& d) {
        QLineEdit* word = d.findChild<QLineEdit*>("Word_Search");
        word->clear();
        EXPECT_FALSE(d.B_Localiza->isEnabled());
        QTest::keyClicks(word, "x");
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        d.B_Cancela->click();
    });
}

TEST_F(PesquisaGlobal5, TitleClickKeepsTheSearchAndSorts) {
    open([&](TF_PesquisaGlobal5& d) {
        search(d, "DESCRICAO", "Contendo", "a");
        ASSERT_EQ(listed(d).size(), 4);
        // Titles count from 0, unlike Open's fields, so 2 is valor. Prego has no "a" and was
        // filtered out; if the sort lost the search, row 5 would be back in the list.
        clickTitle(d.DBGrid1, 2);  // VALOR
        EXPECT_EQ(listed(d), (QList<int>{3, 1, 2, 4}));
        EXPECT_TRUE(d.Query->sql().contains("ORDER BY \"valor\""));
        d.B_Cancela->click();
    });
}

TEST_F(PesquisaGlobal5, OrderColumnAndDefaults) {
    dialogs.onModal([&](QDialog& d) {
        auto& dlg = static_cast<TF_PesquisaGlobal5&>(d);
        showActive(d);
        // Capitals come before small letters in byte order, so row 4, which begins with a small c,
        // comes after Prego.
        EXPECT_EQ(listed(dlg), (QList<int>{3, 1, 2, 5, 4}));  // byte order of the test cluster
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBox1")->currentText(), "DESCRICAO");
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBox2")->currentText(), "Contendo");
        EXPECT_TRUE(d.findChild<QLineEdit*>("Word_Search")->hasFocus());
        return int(QDialog::Rejected);
    });
    // The blanks around the column name have to be ignored, while a name the query does not have
    // is refused with an exception. Operator 3 is Contendo.
    dialog.Open(tableSql(), 1, 2, 3, pgStyle::pgWordSearch, "  descricao ");
    EXPECT_THROW(dialog.Open(tableSql(), 1, 2, 3, pgStyle::pgWordSearch, "nao_existe"), AppError);
}

// ctid is PostgreSQL's physical row address, given the alias rowid. Its column is hidden and
// missing from ComboBox1 but still takes a number: result field 2 is codigo, and the second row
// gives 2.
TEST_F(PesquisaGlobal5, RowIdIsNeitherShownNorSearchableButCounts) {
    dialogs.onModal([&](QDialog& d) {
        auto& dlg = static_cast<TF_PesquisaGlobal5&>(d);
        auto* columns = d.findChild<QComboBox*>("ComboBox1");
        QStringList items;
        for (int i = 0; i < columns->count(); ++i) items << columns->itemText(i);
        EXPECT_EQ(items, (QStringList{"CODIGO", "DESCRICAO"}));
        EXPECT_TRUE(dlg.DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(dlg.DBGrid1->isColumnHidden(1));
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);
        dlg.B_OK->click();
        return d.result();
    });
    QVariant r = dialog.Open("SELECT ctid::text AS rowid, codigo, descricao FROM pesquisa_teste ORDER BY codigo", 2, 2,
                             1, pgStyle::pgWordSearch);
    EXPECT_EQ(r.toInt(), 2);
}

TEST_F(PesquisaGlobal5, SingleStyleHidesTheSearch) {
    dialogs.onModal([&](QDialog& d) {
        auto& dlg = static_cast<TF_PesquisaGlobal5&>(d);
        // Shown first because isVisible is false for the children of a hidden window, and the
        // checks below would then pass for nothing.
        d.show();
        EXPECT_FALSE(d.findChild<QWidget*>("Panel1")->isVisible());
        EXPECT_FALSE(dlg.B_Localiza->isVisible());
        // An action can be triggered without its button, by a shortcut for instance, so hiding the
        // button is not enough.
        EXPECT_FALSE(dlg.Pesquisar1->isEnabled());
        dlg.B_OK->click();
        return d.result();
    });
    EXPECT_EQ(dialog.Open(tableSql(), 2, 1, 1, pgStyle::pgSingle).toString(), "Caixa");
}

TEST_F(PesquisaGlobal5, ValueTheColumnCannotTakeIsReportedAndTheDialogStays) {
    open([&](TF_PesquisaGlobal5& d) {
        search(d, "VALOR", "<", "abc");
        EXPECT_TRUE(d.isVisible());
        // Well formed, but February 2024 has 29 days: the check covers the calendar, not just the
        // pattern.
        search(d, "DATA", "=", "31/02/2024");
        EXPECT_TRUE(d.isVisible());
        d.B_Cancela->click();
    });
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "\"abc\" não é um número válido para pesquisar em VALOR.");
    EXPECT_EQ(errors[1], "\"31/02/2024\" não é uma data válida (dd/mm/aaaa) para pesquisar em DATA.");
}

TEST_F(PesquisaGlobal5, ErrorInTheCallersSqlReachesTheCaller) {
    EXPECT_THROW(dialog.Open("SELECT nao_existe FROM pesquisa_teste", 1, 1, 1, pgStyle::pgSingle), DbError);
    EXPECT_FALSE(dialog.Query->isOpen());
}

// A NUL character cannot be typed but comes in with a paste. It would end the text on its way
// to the server, so every operator and column kind refuses it with the user's message before
// any SQL runs: the grid keeps the rows it listed and the query gets no WHERE line.
TEST_F(PesquisaGlobal5, NulPastedIntoTheSearchIsRefusedBeforeAnySql) {
    // Built from a QChar because a "\0" literal would end at once and give an empty string.
    const QString nul(QChar(u'\0'));
    struct Case {
        const char* column;
        const char* op;
        QString pasted;
    };
    const Case cases[] = {{"DESCRICAO", "Contendo", "Cai" + nul + "xa"}, {"DESCRICAO", "Iniciado", nul},
                          {"DESCRICAO", "=", "Caixa" + nul},           {"CODIGO", "=", "1" + nul},
                          {"VALOR", "Contendo", nul + "10"},            {"DATA", ">", "05/01/2024" + nul}};
    for (const Case& c : cases) {
        errors.clear();
        QList<int> rows;
        QString sql;
        open([&](TF_PesquisaGlobal5& d) {
            auto* columns = d.findChild<QComboBox*>("ComboBox1");
            auto* ops = d.findChild<QComboBox*>("ComboBox2");
            columns->setCurrentIndex(columns->findText(c.column));
            ops->setCurrentIndex(ops->findText(c.op));
            QApplication::clipboard()->setText(c.pasted);
            d.findChild<QLineEdit*>("Word_Search")->paste();
            // A NUL alone counts as text, so the button is enabled and the click reaches the
            // check.
            d.B_Localiza->click();
            rows = listed(d);
            sql = d.Query->sql();
            d.B_Cancela->click();
        });
        const std::string where = std::string(c.column) + " " + c.op;
        EXPECT_EQ(errors, QStringList({"O texto da pesquisa contém um caractere nulo, que não pode ser pesquisado. "
                                       "Apague-o e digite o texto novamente."}))
            << where;
        EXPECT_EQ(rows, QList<int>({1, 2, 3, 4, 5})) << where;
        // A search writes its condition with the column name in quotes, so this fragment would
        // show that one was added.
        EXPECT_FALSE(sql.contains("WHERE \"")) << where << ": " << sql.toStdString();
    }
}

TEST(PesquisaGlobal5Predicado, WildcardsAreInTheBoundValue) {
    auto c = frame::Predicado("Contendo", "  ab'c ");
    // The empty ESCAPE turns off the backslash as the escape character of LIKE. Without it,
    // searching for "barra\" with Iniciado would bind "barra\%", where the percent sign is a
    // literal one, and Barra\Ferro would not be found.
    EXPECT_EQ(c.sql, "LIKE :PESQUISA ESCAPE ''");
    // Outer blanks are trimmed and the apostrophe is not doubled, since a bound value needs no
    // quoting.
    EXPECT_EQ(c.value.toString(), "%ab'c%");
    EXPECT_EQ(frame::Predicado("Iniciado", "x").value.toString(), "x%");
    EXPECT_EQ(frame::Predicado("Finalizado", "x").value.toString(), "%x");
    EXPECT_EQ(frame::Predicado(">=", " 5 ").sql, ">= :PESQUISA");
    // The operator goes into the SQL text itself and not into a parameter, so one that is not
    // known is refused.
    EXPECT_THROW(frame::Predicado("; drop", "x"), AppError);
}

}  // namespace
