#include "frame/TFilter.h"

#include "frame/EnterKeyRule.h"
#include "frame/ToolBarPanel.h"
#include "platform/HandlerGuard.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace kavro::frame {

TFilter::TFilter(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Filter");
    ToolBarPanel panel = createToolBarDialog(this, "ToolBar1");
    Panel_ToolBar = panel.Panel_ToolBar;
    Panel_TopToolBar = panel.Panel_TopToolBar;
    ToolBar1 = panel.toolBar;
    Bevel_Panel = panel.Bevel_Panel;
    B_OK = addToolBarButton(ToolBar1, "B_OK", "&OK", QString(), QIcon(), 76, 25);
    B_Cancela = addToolBarButton(ToolBar1, "B_Cancela", "&Cancela", QString(), QIcon(), 76, 25);

    m_clientArea = addClientArea(this, Panel_ToolBar);

    platform::onEvent(B_OK, &QToolButton::clicked, this, [this](auto&&...) { B_OKClick(); });
    platform::onEvent(B_Cancela, &QToolButton::clicked, this, [this](auto&&...) { B_CancelaClick(); });

    // Key preview: the dialog sees the keys of its controls before they do.
    qApp->installEventFilter(this);
}

void TFilter::B_OKClick() { close(); }

void TFilter::B_CancelaClick() { close(); }

// Enter: next control, except in memos; a plain grid walks its columns, any other grid's cell
// moves the focus on too.
bool TFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto focusNext = [this] { focusNextChild(); };
    if (auto used = previewEnterKey(this, watched, event, /*richGridsKeepEnter=*/false, focusNext)) return *used;
    return QDialog::eventFilter(watched, event);
}

void TFilter::keyPressEvent(QKeyEvent* event) {
    if (!ignoreDialogBoxKey(event)) QDialog::keyPressEvent(event);
}

}  // namespace kavro::frame
