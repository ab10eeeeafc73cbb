/*
 * Checks that a menu made for a widget opens on that widget's own context menu signal, and that
 * added items keep the name, caption and shortcut settings they were given.
 */
#include "frame/ContextMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace kavro::frame;

TEST(ContextMenu, PopsUpWhereTheTargetIsRightClickedAndBelongsToItsParent) {
    QDialog dialog;
    auto* field = new QLineEdit(&dialog);
    QMenu* menu = addContextMenu(&dialog, field, "PopupMenu1");
    EXPECT_EQ(menu->objectName(), "PopupMenu1");
    EXPECT_EQ(menu->parent(), &dialog);
    EXPECT_EQ(field->contextMenuPolicy(), Qt::CustomContextMenu);
    addMenuItem(menu, "Item1", "Item");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // The signal is emitted by hand, so no mouse event is needed. The wait above makes sure the
    // dialog is on screen before the popup is asked for.
    EXPECT_FALSE(menu->isVisible());
    emit field->customContextMenuRequested(QPoint(3, 4));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // Another widget's right click is not the target's.
    emit dialog.customContextMenuRequested(QPoint(3, 4));
    EXPECT_FALSE(menu->isVisible());
}

TEST(ContextMenu, ItemsCarryTheirNameCaptionShortcutAndWhereTheShortcutWorks) {
    QMenu menu;
    QAction* plain = addMenuItem(&menu, "Copiar1", "Copiar");
    QAction* enter = addMenuItem(&menu, "OK1", "OK", QKeySequence(Qt::Key_Return), Qt::WidgetShortcut);
    EXPECT_EQ(menu.actions(), (QList<QAction*>{plain, enter}));
    EXPECT_EQ(plain->objectName(), "Copiar1");
    EXPECT_EQ(plain->text(), "Copiar");
    // Without a shortcut argument the key sequence is empty and the context is Qt's default, the
    // whole window.
    EXPECT_TRUE(plain->shortcut().isEmpty());
    EXPECT_EQ(plain->shortcutContext(), Qt::WindowShortcut);
    EXPECT_EQ(enter->objectName(), "OK1");
    EXPECT_EQ(enter->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(enter->shortcutContext(), Qt::WidgetShortcut);
}
