#pragma once
#include <QIcon>
#include <QString>

class QAction;
class QDialog;
class QFrame;
class QToolBar;
class QToolButton;
class QWidget;

namespace kavro::frame {

// The white tool-bar panel across the top of the screens and dialogs: a thin white strip, the
// tool bar and a bottom line, stacked in a panel 37 pixels high.
struct ToolBarPanel {
    QFrame* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QToolBar* toolBar;
    QFrame* Bevel_Panel;
};

ToolBarPanel createToolBarPanel(QWidget* owner, const QString& toolBarName);

// A dialog of fixed size with the title bar, the system menu and the closing cross, and its
// tool-bar panel.
ToolBarPanel createToolBarDialog(QDialog* dialog, const QString& toolBarName);

// Stacks the tool-bar panel over the owner's own area and returns that area ("ClientArea",
// without a layout: the screen built on it lays it out).
QWidget* addClientArea(QWidget* owner, QFrame* panelToolBar);

// A tool-bar button: navy bold caption with the glyph above it, at least width × height.
// Inserted before `before` when given.
QToolButton* addToolBarButton(QToolBar* toolBar, const QString& objectName, const QString& caption,
                              const QString& hint, const QIcon& glyph, int width, int height,
                              QAction* before = nullptr);

// Shows or hides a button of a tool bar (a tool bar shows its widgets through their actions).
void setToolButtonVisible(QToolButton* button, bool visible);

// A white widget used as a strip or separator.
QWidget* whiteStrip(QWidget* parent, const QString& objectName);

}  // namespace kavro::frame
