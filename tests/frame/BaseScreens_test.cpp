/*
 * Drives real Qt windows with simulated keys and clicks to pin down how the base screens handle
 * Esc, Enter, their closing buttons and open pop-ups. SampleScreen puts the same widgets on either
 * base, so the different Enter rules of TF_Single_Form5 and TFilter can be compared, while
 * PopupScreen holds widgets that open pop-ups. Tests that send keys first show the screen through
 * showActive, since a widget has the focus only in an active window. They then read the focus, the
 * current cell, the visibility or a count of clicks. Each test builds its own screen, but the
 * active pop-up belongs to the whole application.
 */
#include "frame/EnterKeyRule.h"
#include "frame/TFilter.h"
#include "frame/TF_Single_Form5.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kavro::frame;

namespace {

// A screen as the library's screens are built on the base: its own tool-bar button, two
// fields, a memo, a plain grid and a rich grid.
template <typename Base>
class SampleScreen : public Base {
public:
    // The base is a template parameter, so its members must be reached through this->; a bare
    // clientArea() would not compile. The widgets are created in the order first to after, which
    // is also Qt's default focus order and decides where Enter leads.
    SampleScreen() {
        auto* layout = new QVBoxLayout(this->clientArea());
        first = new QLineEdit(this->clientArea());
        second = new QLineEdit(this->clientArea());
        memo = new QPlainTextEdit(this->clientArea());
        model.setRowCount(2);
        model.setColumnCount(3);
        plainGrid = new QTableView(this->clientArea());
        plainGrid->setModel(&model);
        // The mark is the only difference in kind between the two grids: Enter walks the cells of
        // a marked one, while an unmarked one counts as rich. Both show the same model of 2 rows
        // and 3 columns.
        markPlainDataGrid(plainGrid);
        // Gives the walk through the columns something to skip.
        plainGrid->setColumnHidden(1, true);
        richGrid = new QTableView(this->clientArea());
        richGrid->setModel(&model);
        after = new QLineEdit(this->clientArea());
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(plainGrid), static_cast<QWidget*>(richGrid),
                           static_cast<QWidget*>(after)})
            layout->addWidget(w);
    }
    QStandardItemModel model;
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    QTableView* plainGrid;
    QTableView* richGrid;
    QLineEdit* after;
};

// Waits until the window is really active, because keys sent earlier might find no focus. A failed
// assertion leaves only this helper, not the test that called it.
template <typename Screen>
void showActive(Screen& s) {
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
}

TEST(SingleForm5, LooksLikeTheSuitesScreens) {
    TF_Single_Form5 screen;
    EXPECT_EQ(screen.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(screen.B_Sair->text(), "&Sair");
    EXPECT_EQ(screen.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(screen.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    // Buttons a screen adds go before "&Sair".
    QToolButton* gerar = screen.addToolButton("B_Gerar", "&Gerar");
    // A tool bar keeps actions, not buttons, so each button is found through its action. "&Sair"
    // must stay last and the new button come just before it.
    QList<QAction*> actions = screen.ToolBar1->actions();
    EXPECT_EQ(screen.ToolBar1->widgetForAction(actions.last()), screen.B_Sair);
    EXPECT_EQ(screen.ToolBar1->widgetForAction(actions.at(actions.size() - 2)), gerar);
}

TEST(SingleForm5, EscBehavesExactlyLikeSair) {
    SampleScreen<TF_Single_Form5> screen;
    int sairClicks = 0;
    // Counts clicks of the button itself, so the test shows that Esc goes through "&Sair" and does
    // not merely close the window.
    QObject::connect(screen.B_Sair, &QToolButton::clicked, [&] { ++sairClicks; });
    showActive(screen);
    screen.second->setFocus();
    QTest::keyClick(screen.second, Qt::Key_Escape);
    EXPECT_EQ(sairClicks, 1);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Rejected);

    // Closing only hides the screen, so the same object can be shown again; the counter goes on
    // from 1 to 2.
    showActive(screen);
    screen.B_Sair->click();
    EXPECT_EQ(sairClicks, 2);
    EXPECT_FALSE(screen.isVisible());
}

// A screen with every kind of pop-up the library's screens have: a drop-down list, a date edit's
// calendar, a completer's list and the screen's context menu.
class PopupScreen : public TF_Single_Form5 {
public:
    PopupScreen() {
        auto* layout = new QVBoxLayout(clientArea());
        empresa = new QComboBox(clientArea());
        empresa->addItems({"01 - Matriz", "02 - Filial"});
        data = new QDateEdit(QDate(2024, 12, 5), clientArea());
        data->setDisplayFormat("dd/MM/yyyy");
        data->setCalendarPopup(true);
        texto = new QLineEdit(clientArea());
        texto->setCompleter(new QCompleter(QStringList({"Caixa", "Caixote"}), texto));
        for (QWidget* w : {static_cast<QWidget*>(empresa), static_cast<QWidget*>(data), static_cast<QWidget*>(texto)})
            layout->addWidget(w);
    }
    // Opens the date edit's calendar as a click on its arrow does.
    void openCalendar() {
        // Six pixels from the right edge, at half height, lies on the arrow. The screen must be
        // shown first, since the position depends on the size the layout has given the field.
        QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() - 6, data->height() / 2));
    }
    QComboBox* empresa;
    QDateEdit* data;
    QLineEdit* texto;
};

QWidget* openPopupOrFail() {
    QWidget* popup = nullptr;
    // Waits up to two seconds and stores the pop-up inside the condition. On a timeout the test is
    // marked as failed and null is returned, so callers must check before using it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, 2000));
    return popup;
}

TEST(SingleForm5, EscWithAPopupOpenClosesOnlyThePopup) {
    struct Case {
        const char* name;
        std::function<void(PopupScreen&)> open;
    };
    // The cases run one after another on the same screen, so each pop-up has to be gone before the
    // next one opens.
    const Case cases[] = {
        {"drop-down list", [](PopupScreen& s) { s.empresa->setFocus(); s.empresa->showPopup(); }},
        {"date edit's calendar", [](PopupScreen& s) { s.openCalendar(); }},
        {"completer's list",
         [](PopupScreen& s) {
             s.texto->setFocus();
             s.texto->completer()->complete();
         }},
        {"context menu", [](PopupScreen& s) { s.PopupMenu3->popup(s.mapToGlobal(QPoint(20, 60))); }},
    };
    PopupScreen screen;
    int sairClicks = 0;
    QObject::connect(screen.B_Sair, &QToolButton::clicked, [&] { ++sairClicks; });
    showActive(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(screen);
        QWidget* popup = openPopupOrFail();
        ASSERT_NE(popup, nullptr);
        // Sends Esc where a real key would arrive: to the widget inside the pop-up that has the
        // focus, as in the calendar, or to the pop-up itself if none has.
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        EXPECT_TRUE(screen.isVisible());
        // The count is never reset, so it must still be 0 after every case and reaches 1 only with
        // the Esc sent to the screen after the loop.
        EXPECT_EQ(sairClicks, 0);
    }
    // On the screen itself Esc is still "&Sair".
    QTest::keyClick(screen.texto, Qt::Key_Escape);
    EXPECT_EQ(sairClicks, 1);
    EXPECT_FALSE(screen.isVisible());
}

TEST(SingleForm5, CalendarSpeaksPortugueseWhateverTheMachinesLocale) {
    // The test program runs with the C locale, as a machine set to English would.
    ASSERT_EQ(QLocale().monthName(12), "December");
    PopupScreen screen;
    showActive(screen);
    screen.openCalendar();
    ASSERT_NE(openPopupOrFail(), nullptr);
    QCalendarWidget* calendar = screen.data->calendarWidget();
    // The month button and the day table are found by the object names Qt gives them inside its
    // calendar.
    EXPECT_EQ(calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->text(), "dezembro");
    // The header row of the month's table: the week starts on Sunday.
    auto* table = calendar->findChild<QTableView*>("qt_calendar_calendarview");
    QStringList days;
    // Row 0 of the calendar's model holds the names of the weekdays, not dates. The list has just
    // seven entries, so a column of week numbers would fail the comparison too.
    for (int column = 0; column < table->model()->columnCount(); ++column)
        days << table->model()->index(0, column).data().toString();
    EXPECT_EQ(days, QStringList({"dom.", "seg.", "ter.", "qua.", "qui.", "sex.", "sáb."}));
    // Closes the pop-up that holds the calendar, so none is open when the screen is destroyed.
    calendar->window()->close();
}

TEST(SingleForm5, EnterMovesToTheNextFieldButNotOutOfMemosAndRichGrids) {
    SampleScreen<TF_Single_Form5> screen;
    showActive(screen);

    screen.first->setFocus();
    QTest::keyClick(screen.first, Qt::Key_Return);
    EXPECT_TRUE(screen.second->hasFocus());

    screen.memo->setFocus();
    // The text shows that Enter became a line break between the two letters; the focus alone would
    // not tell whether the key had been swallowed.
    QTest::keyClicks(screen.memo, "a");
    QTest::keyClick(screen.memo, Qt::Key_Return);
    QTest::keyClicks(screen.memo, "b");
    EXPECT_TRUE(screen.memo->hasFocus());
    EXPECT_EQ(screen.memo->toPlainText(), "a\nb");

    screen.richGrid->setFocus();
    screen.richGrid->setCurrentIndex(screen.model.index(0, 0));
    // In an unmarked grid on this base Enter moves neither the focus nor the current cell.
    QTest::keyClick(screen.richGrid, Qt::Key_Return);
    EXPECT_TRUE(screen.richGrid->hasFocus());
    EXPECT_EQ(screen.richGrid->currentIndex().column(), 0);
}

TEST(SingleForm5, EnterWalksThePlainGridsVisibleColumnsAndWrapsAround) {
    SampleScreen<TF_Single_Form5> screen;
    showActive(screen);
    screen.plainGrid->setFocus();
    // From column 0 Enter skips the hidden column 1 to 2, then wraps to 0 in the same row. Leaving
    // the grid or going to another row would fail the checks below.
    screen.plainGrid->setCurrentIndex(screen.model.index(1, 0));
    QTest::keyClick(screen.plainGrid, Qt::Key_Return);
    EXPECT_EQ(screen.plainGrid->currentIndex().column(), 2);  // column 1 is hidden
    QTest::keyClick(screen.plainGrid, Qt::Key_Return);
    EXPECT_EQ(screen.plainGrid->currentIndex().column(), 0);
    EXPECT_EQ(screen.plainGrid->currentIndex().row(), 1);
    EXPECT_TRUE(screen.plainGrid->hasFocus());
}

TEST(Filter, EnterMovesOnFromARichGridToo) {
    SampleScreen<TFilter> dialog;
    EXPECT_EQ(dialog.windowTitle(), "Filter");
    showActive(dialog);
    dialog.richGrid->setFocus();
    // The same key in the same kind of grid keeps the focus on TF_Single_Form5; on this base it
    // goes to the next field. Memos keep Enter on both.
    QTest::keyClick(dialog.richGrid, Qt::Key_Return);
    EXPECT_TRUE(dialog.after->hasFocus());

    dialog.memo->setFocus();
    QTest::keyClick(dialog.memo, Qt::Key_Return);
    EXPECT_TRUE(dialog.memo->hasFocus());
}

TEST(Filter, OkAndCancelOnlyClose) {
    SampleScreen<TFilter> dialog;
    EXPECT_EQ(dialog.B_OK->text(), "&OK");
    EXPECT_EQ(dialog.B_Cancela->text(), "&Cancela");
    showActive(dialog);
    dialog.B_OK->click();
    EXPECT_FALSE(dialog.isVisible());
    // The dialog can be shown again after "&OK", so one object serves to try both buttons.
    showActive(dialog);
    dialog.B_Cancela->click();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
