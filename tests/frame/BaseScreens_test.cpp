#include "frame/EnterKeyRule.h"
#include "frame/TFilter.h"
#include "frame/TF_Single_Form5.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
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
    SampleScreen() {
        auto* layout = new QVBoxLayout(this->clientArea());
        first = new QLineEdit(this->clientArea());
        second = new QLineEdit(this->clientArea());
        memo = new QPlainTextEdit(this->clientArea());
        model.setRowCount(2);
        model.setColumnCount(3);
        plainGrid = new QTableView(this->clientArea());
        plainGrid->setModel(&model);
        markPlainDataGrid(plainGrid);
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
    QList<QAction*> actions = screen.ToolBar1->actions();
    EXPECT_EQ(screen.ToolBar1->widgetForAction(actions.last()), screen.B_Sair);
    EXPECT_EQ(screen.ToolBar1->widgetForAction(actions.at(actions.size() - 2)), gerar);
}

TEST(SingleForm5, EscBehavesExactlyLikeSair) {
    SampleScreen<TF_Single_Form5> screen;
    int sairClicks = 0;
    QObject::connect(screen.B_Sair, &QToolButton::clicked, [&] { ++sairClicks; });
    showActive(screen);
    screen.second->setFocus();
    QTest::keyClick(screen.second, Qt::Key_Escape);
    EXPECT_EQ(sairClicks, 1);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Rejected);

    showActive(screen);
    screen.B_Sair->click();
    EXPECT_EQ(sairClicks, 2);
    EXPECT_FALSE(screen.isVisible());
}

TEST(SingleForm5, EnterMovesToTheNextFieldButNotOutOfMemosAndRichGrids) {
    SampleScreen<TF_Single_Form5> screen;
    showActive(screen);

    screen.first->setFocus();
    QTest::keyClick(screen.first, Qt::Key_Return);
    EXPECT_TRUE(screen.second->hasFocus());

    screen.memo->setFocus();
    QTest::keyClicks(screen.memo, "a");
    QTest::keyClick(screen.memo, Qt::Key_Return);
    QTest::keyClicks(screen.memo, "b");
    EXPECT_TRUE(screen.memo->hasFocus());
    EXPECT_EQ(screen.memo->toPlainText(), "a\nb");

    screen.richGrid->setFocus();
    screen.richGrid->setCurrentIndex(screen.model.index(0, 0));
    QTest::keyClick(screen.richGrid, Qt::Key_Return);
    EXPECT_TRUE(screen.richGrid->hasFocus());
    EXPECT_EQ(screen.richGrid->currentIndex().column(), 0);
}

TEST(SingleForm5, EnterWalksThePlainGridsVisibleColumnsAndWrapsAround) {
    SampleScreen<TF_Single_Form5> screen;
    showActive(screen);
    screen.plainGrid->setFocus();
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
    showActive(dialog);
    dialog.B_Cancela->click();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
