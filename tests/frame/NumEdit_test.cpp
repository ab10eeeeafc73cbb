/*
 * Drives a numeric edit with real key, mouse, focus and clipboard events and checks its text,
 * parsed value, beeps and exit signal. The window fixture adds a second field, because leaving the
 * edit is what triggers its range check and its exit. Most keyboard tests go through start(),
 * which puts text, caret and beep count into a known state before the keys are sent. The
 * conversion and formatting tests need no window. In the edit's text the comma separates decimals,
 * and the full stop separates thousands.
 */
#include "frame/TNumEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using kavro::frame::TNumEdit;

namespace {

// A TNumEdit that counts its beeps instead of sounding them.
class CountingNumEdit : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    // Counts refused keys and also range failures that have no handler.
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

// A window with the numeric edit and a second field to move the focus to.
class NumEditWindow : public ::testing::Test {
protected:
    // A widget receives real focus only in an active window, so the fixture waits for activation
    // first and stops if it does not come.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new CountingNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }

    // The edit focused with `text` and the caret at `caret` (-1: at the end), nothing selected.
    void start(const QString& text, int caret = -1, int decimals = 2) {
        // Decimals come before the text because changing them rewrites the text from the value:
        // done afterwards, "12" could become "12,00".
        edit->setDecimals(decimals);
        edit->setText(text);
        // Setting the position also clears the selection, so a caller that wants one must select
        // after start().
        edit->setCursorPosition(caret < 0 ? text.length() : caret);
        // Reset last, so that nothing done while preparing the edit is counted.
        edit->beeps = 0;
    }

    // Owns the layout and both fields as their parent, so the raw pointers below need no delete.
    QWidget window;
    CountingNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

struct TypingCase {
    // Becomes part of the test's name, so it must be unique in its table and contain only letters,
    // digits or underscores.
    const char* name;
    QString text;      // text before typing
    int caret;         // -1: at the end; -2: whole text selected
    int decimals;
    QString keys;      // typed characters
    QString expected;  // text afterwards
    double value;
    int beeps;
};

class NumEditTyping : public NumEditWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NumEditTyping, KeySequenceGivesTextAndValue) {
    const TypingCase& c = GetParam();
    // Both negative markers start with the caret at the end; -2 then selects the whole text, after
    // start() has cleared any selection.
    start(c.text, c.caret < 0 ? -1 : c.caret, c.decimals);
    if (c.caret == -2) edit->selectAll();
    QTest::keyClicks(edit, c.keys);
    EXPECT_EQ(edit->text(), c.expected);
    EXPECT_DOUBLE_EQ(edit->Value(), c.value);
    EXPECT_EQ(edit->beeps, c.beeps);
}

// With two decimals present, a digit at the end is refused, but between them it displaces the
// last: 5 at caret 4 of "12,34" gives "12,35". A second comma only moves the caret: ",4" at caret
// 1 of "12,3" jumps behind the comma and gives "12,43". A comma typed into "1234" at caret 1 would
// leave three decimals, so the text is cut to "1,23". A minus flips the sign wherever the caret
// is, except on zero or when everything is selected, where it replaces the text.
INSTANTIATE_TEST_SUITE_P(
    Table, NumEditTyping,
    ::testing::Values(
        TypingCase{"FullStopTypesTheComma", "", -1, 2, "1.5", "1,5", 1.5, 0},
        TypingCase{"CommaTypesTheComma", "", -1, 2, "1,5", "1,5", 1.5, 0},
        TypingCase{"DecimalsCompleteAtEndBeeps", "12,34", -1, 2, "5", "12,34", 12.34, 1},
        TypingCase{"DigitAmongCompleteDecimalsTakesTheLastPlace", "12,34", 4, 2, "5", "12,35", 12.35, 0},
        TypingCase{"MinusMakesPositiveNegative", "15", -1, 2, "-", "-15", -15, 0},
        TypingCase{"MinusMakesNegativePositive", "-15", -1, 2, "-", "15", 15, 0},
        TypingCase{"MinusLeavesZeroAlone", "0", -1, 2, "-", "0", 0, 0},
        TypingCase{"MinusOverWholeSelectionIsTyped", "15", -2, 2, "-7", "-7", -7, 0},
        TypingCase{"NothingBeforeTheMinusSign", "-15", 0, 2, "3", "-15", -15, 1},
        TypingCase{"MinusAtCaretZeroOfNegativeFlipsSign", "-15", 0, 2, "-", "15", 15, 0},
        TypingCase{"LetterBeeps", "12", -1, 2, "a", "12", 12, 1},
        TypingCase{"SeparatorWithoutDecimalsBeeps", "12", -1, 0, ",", "12", 12, 1},
        TypingCase{"SecondSeparatorJumpsAfterTheFirst", "12,3", 1, 2, ",4", "12,43", 12.43, 0},
        TypingCase{"SeparatorCutsTheDigitsBeyondTheDecimals", "1234", 1, 2, ",", "1,23", 1.23, 0},
        TypingCase{"IntegerDigitsAreFree", "12,34", 2, 2, "9", "129,34", 129.34, 0}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(NumEditWindow, BackspaceWithCompleteDecimalsDeletesNormally) {
    start("12,34");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "12,3");
    EXPECT_EQ(edit->beeps, 0);
}

TEST_F(NumEditWindow, ClipboardKeysWithCompleteDecimalsAreNotRefused) {
    start("12,34");
    // Selects "34", so the copy has something to take and the text must still stay whole.
    edit->setSelection(3, 2);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12,34");
    EXPECT_EQ(edit->beeps, 0);
    // At the end there is nothing to the right, so Delete changes nothing. One step left, the
    // caret is at 4 and Delete removes the "4".
    edit->setCursorPosition(5);
    QTest::keyClick(edit, Qt::Key_Delete);  // not a character: the edit's own handling
    EXPECT_EQ(edit->text(), "12,34");
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "12,3");
    EXPECT_EQ(edit->beeps, 0);
}

// With the decimals complete, only a digit makes room by dropping the last decimal: the
// clipboard keys and backspace keep their normal meaning wherever the caret is.
struct NonDigitCase {
    const char* name;
    int caret;  // in "12,34", nothing selected
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString expected;
};

class NumEditNonDigitKeys : public NumEditWindow, public ::testing::WithParamInterface<NonDigitCase> {};

TEST_P(NumEditNonDigitKeys, DoNotDropTheLastDecimal) {
    const NonDigitCase& c = GetParam();
    // Gives the paste cases a known single character, and keeps what another test left on the
    // clipboard out of the result.
    QApplication::clipboard()->setText("9");
    start("12,34", c.caret);
    QTest::keyClick(edit, c.key, c.modifiers);
    EXPECT_EQ(edit->text(), c.expected);
    EXPECT_EQ(edit->beeps, 0);
}

// Pasting is not limited to the two decimals: "9" at caret 4 gives "12,394", where a typed digit
// would have displaced the 4. Cut and copy have no selection to work on, so the text stays as it
// is.
INSTANTIATE_TEST_SUITE_P(
    Table, NumEditNonDigitKeys,
    ::testing::Values(NonDigitCase{"BackspaceAmongTheDecimals", 4, Qt::Key_Backspace, {}, "12,4"},
                      NonDigitCase{"BackspaceAtTheEnd", 5, Qt::Key_Backspace, {}, "12,3"},
                      NonDigitCase{"CopyAmongTheDecimals", 4, Qt::Key_C, Qt::ControlModifier, "12,34"},
                      NonDigitCase{"CutAmongTheDecimals", 4, Qt::Key_X, Qt::ControlModifier, "12,34"},
                      NonDigitCase{"PasteAmongTheDecimals", 4, Qt::Key_V, Qt::ControlModifier, "12,394"},
                      NonDigitCase{"PasteAtTheEnd", 5, Qt::Key_V, Qt::ControlModifier, "12,349"}),
    [](const ::testing::TestParamInfo<NonDigitCase>& info) { return std::string(info.param.name); });

// The edit's context menu does not take the focus from the control: the text is neither
// re-written nor selected when the menu closes, a "Paste" goes in at the caret, and the
// control has not been left (no exit).
TEST_F(NumEditWindow, ContextMenuPasteGoesInAtTheCaret) {
    int exits = 0;
    QObject::connect(edit, &TNumEdit::exited, [&] { ++exits; });
    QApplication::clipboard()->setText("9");
    start("12,3", 2);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    // The event is handled before this call returns, and the menu must stay open without blocking,
    // since the next line looks for it as the active popup.
    QApplication::sendEvent(edit, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // The action's text can also carry a mnemonic mark and a shortcut, so it is searched for the
    // word and not compared whole.
    for (QAction* action : menu->actions())
        if (action->text().contains("Paste")) paste = action;
    ASSERT_NE(paste, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    EXPECT_TRUE(edit->hasFocus());
    // The caret stood at 2, so the 9 lands before the comma; a selection made on the menu's
    // closing would have been replaced instead.
    EXPECT_EQ(edit->text(), "129,3");
    EXPECT_EQ(exits, 0);
}

// Another window taking over is not an exit of the control; moving to the next field is.
TEST_F(NumEditWindow, AnotherWindowTakingOverIsNotAnExit) {
    int exits = 0;
    QObject::connect(edit, &TNumEdit::exited, [&] { ++exits; });
    start("12");
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // focusWidget() names the field that holds the focus within this window, which must survive
    // the time the window was inactive.
    EXPECT_EQ(window.focusWidget(), edit);
    EXPECT_EQ(exits, 0);
    // The same counter now rises, which shows that the earlier zero was not due to a missing
    // connection.
    other->setFocus();
    EXPECT_EQ(exits, 1);
}

// Full stops are skipped, the first comma starts the decimals and later commas are ignored, so
// "1,2,3" reads as 1.23. Text without digits gives 0, even a lone minus.
TEST(NumEditValue, TextToValueTakesDigitsAndTheFirstDecimalSeparator) {
    EXPECT_DOUBLE_EQ(TNumEdit::TextoParaValor("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(TNumEdit::TextoParaValor(""), 0);
    EXPECT_DOUBLE_EQ(TNumEdit::TextoParaValor("-"), 0);
    EXPECT_DOUBLE_EQ(TNumEdit::TextoParaValor("-0,5"), -0.5);
    EXPECT_DOUBLE_EQ(TNumEdit::TextoParaValor("1,2,3"), 1.23);
    EXPECT_DOUBLE_EQ(TNumEdit::TextoParaValor("-1.000"), -1000);
}

TEST(NumEditValue, BrazilianFormatWhateverTheLocale) {
    // This locale writes decimals with a full stop, so a result that followed it would show
    // "1234.50". The default applies to the whole process, so the end of the test sets it to the C
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TNumEdit edit;
    edit.WriteValue(1234.5);
    // The editable text has no thousands separator; only formattedText() adds it, and only while
    // the separator is switched on.
    EXPECT_EQ(edit.text(), "1234,50");
    EXPECT_EQ(edit.formattedText(), "1.234,50");
    edit.setShowSeparator(false);
    EXPECT_EQ(edit.formattedText(), "1234,50");
    EXPECT_DOUBLE_EQ(edit.Value(), 1234.5);
    QLocale::setDefault(QLocale::c());
}

TEST(NumEditValue, ChangingDecimalsReformatsTheValue) {
    TNumEdit edit;
    edit.WriteValue(3.27);
    edit.setDecimals(1);
    // 3.27 is rounded to one decimal, not cut, which would give "3,2".
    EXPECT_EQ(edit.text(), "3,3");
    edit.setDecimals(0);
    EXPECT_EQ(edit.text(), "3");
}

TEST_F(NumEditWindow, FocusInRewritesTheValueAndSelectsAll) {
    // SetUp has left the focus on the edit, so it must lose it first for setFocus to cause a new
    // focus-in.
    other->setFocus();
    edit->setText("1234,5");
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->selectedText(), "1234,50");
}

TEST_F(NumEditWindow, FirstClickIntoUnfocusedControlSelectsEverything) {
    edit->WriteValue(42);
    other->setFocus();
    ASSERT_FALSE(edit->hasFocus());
    // Focus arrives with the mouse press, and the rest of the same click must not clear the
    // selection by placing the caret.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "42,00");
    // A second click only places the caret.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_TRUE(edit->selectedText().isEmpty());
}

TEST_F(NumEditWindow, OutOfRangeKeepsTheFocusUntilCorrected) {
    int outOfRange = 0, exits = 0;
    edit->OnOutOfRange = [&](TNumEdit*) { ++outOfRange; };
    QObject::connect(edit, &TNumEdit::exited, [&] { ++exits; });
    edit->setMinValue(0);
    edit->setMaxValue(100);
    start("-1");
    // The edit takes the focus back at once because -1 is below the minimum of 0. The handler runs
    // once and no exit is reported.
    other->setFocus();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    // The refused text is selected, so typing replaces it.
    EXPECT_EQ(edit->selectedText(), edit->text());

    edit->WriteValue(50);
    other->setFocus();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditWindow, OutOfRangeWithoutHandlerBeeps) {
    edit->setMinValue(10);  // the other bound, 0, counts as a bound too
    // The value 5 fails on both sides: it is below the minimum of 10 and above the maximum of 0.
    start("5");
    other->setFocus();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->beeps, 1);
}

// Two zero bounds switch the check off; taken literally they would admit only 0 and refuse -1000.
TEST_F(NumEditWindow, NoRangeWhenBothBoundsAreZero) {
    start("-1000");
    other->setFocus();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->beeps, 0);
}

}  // namespace
