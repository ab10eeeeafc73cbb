#pragma once
#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace kavro::frame {

// A context menu named `objectName`, owned by `parent`, that pops up where `target` is
// right-clicked.
QMenu* addContextMenu(QWidget* parent, QWidget* target, const QString& objectName);

// An item of `menu` named `objectName`, its shortcut working in `context`.
QAction* addMenuItem(QMenu* menu, const QString& objectName, const QString& caption,
                     const QKeySequence& key = QKeySequence(), Qt::ShortcutContext context = Qt::WindowShortcut);

}  // namespace kavro::frame
