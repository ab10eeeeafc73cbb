/*
 * Builds context menus and their items under Qt's parent ownership: the menu goes with its parent,
 * each action with its menu.
 */
#include "frame/ContextMenu.h"

#include <QAction>
#include <QMenu>

namespace kavro::frame {

QMenu* addContextMenu(QWidget* parent, QWidget* target, const QString& objectName) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(objectName);
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so deleting it also drops the lambda that
    // points to it. popup needs screen coordinates, hence mapToGlobal.
    QObject::connect(target, &QWidget::customContextMenuRequested, menu,
                     [menu, target](const QPoint& pos) { menu->popup(target->mapToGlobal(pos)); });
    return menu;
}

QAction* addMenuItem(QMenu* menu, const QString& objectName, const QString& caption, const QKeySequence& key,
                     Qt::ShortcutContext context) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(key);
    action->setShortcutContext(context);
    return action;
}

}  // namespace kavro::frame
