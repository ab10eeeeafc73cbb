/*
 * Builds the white tool-bar header out of plain Qt widgets and returns the pieces as a struct of
 * raw pointers; the widgets belong to Qt's parent-child tree, so the struct frees nothing. A
 * caller makes the panel first, directly or through createToolBarDialog, then gives its frame to
 * addClientArea, which creates the owner's layout and places the panel in it. Buttons join the bar
 * through addToolBarButton, and setToolButtonVisible later reaches them through the bar's actions.
 */
#include "frame/ToolBarPanel.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::frame {

namespace {
// A plain child QWidget does not fill its own background, so the palette colour would not show
// without autoFillBackground.
void paintWhite(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
}
}  // namespace

QWidget* whiteStrip(QWidget* parent, const QString& objectName) {
    auto* strip = new QWidget(parent);
    strip->setObjectName(objectName);
    paintWhite(strip);
    return strip;
}

ToolBarPanel createToolBarPanel(QWidget* owner, const QString& toolBarName) {
    ToolBarPanel t;
    t.Panel_ToolBar = new QFrame(owner);
    t.Panel_ToolBar->setObjectName("Panel_ToolBar");
    paintWhite(t.Panel_ToolBar);
    t.Panel_ToolBar->setMinimumHeight(37);
    auto* layout = new QVBoxLayout(t.Panel_ToolBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    t.Panel_TopToolBar = whiteStrip(t.Panel_ToolBar, "Panel_TopToolBar");
    t.Panel_TopToolBar->setFixedHeight(5);
    t.toolBar = new QToolBar(t.Panel_ToolBar);
    t.toolBar->setObjectName(toolBarName);
    t.toolBar->setMinimumHeight(30);
    t.toolBar->setMovable(false);
    t.toolBar->setFloatable(false);
    t.toolBar->setStyleSheet("QToolBar { background: white; border: none; }");
    t.Bevel_Panel = new QFrame(t.Panel_ToolBar);
    t.Bevel_Panel->setObjectName("Bevel_Panel");
    t.Bevel_Panel->setFrameShape(QFrame::HLine);
    t.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    t.Bevel_Panel->setFixedHeight(3);
    layout->addWidget(t.Panel_TopToolBar);
    layout->addWidget(t.toolBar);
    layout->addWidget(t.Bevel_Panel);
    return t;
}

ToolBarPanel createToolBarDialog(QDialog* dialog, const QString& toolBarName) {
    // This replaces the whole set of flags, so the minimize and maximize buttons are left out by
    // not being listed. Qt hides a visible window when its flags change, so call this before the
    // dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setSizeGripEnabled(false);
    return createToolBarPanel(dialog, toolBarName);
}

// The owner must not have a layout yet, because Qt refuses a second one on the same widget. The
// stretch of 1 gives the spare height to the client area, not to the tool-bar panel.
QWidget* addClientArea(QWidget* owner, QFrame* panelToolBar) {
    auto* clientArea = new QWidget(owner);
    clientArea->setObjectName("ClientArea");
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelToolBar);
    layout->addWidget(clientArea, 1);
    return clientArea;
}

QToolButton* addToolBarButton(QToolBar* toolBar, const QString& objectName, const QString& caption,
                              const QString& hint, const QIcon& glyph, int width, int height, QAction* before) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setMinimumSize(width, height);
    // With a null glyph the style is text only; the text-under-icon style would still keep room
    // for the icon.
    button->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    button->setStyleSheet("QToolButton { color: navy; font-weight: bold; }");
    if (before)
        toolBar->insertWidget(before, button);
    else
        toolBar->addWidget(button);
    return button;
}

void setToolButtonVisible(QToolButton* button, bool visible) {
    auto* toolBar = qobject_cast<QToolBar*>(button->parentWidget());
    // A button whose direct parent is no tool bar has no action to go through, so it is shown or
    // hidden itself.
    if (!toolBar) {
        button->setVisible(visible);
        return;
    }
    for (QAction* action : toolBar->actions())
        if (toolBar->widgetForAction(action) == button) action->setVisible(visible);
}

}  // namespace kavro::frame
