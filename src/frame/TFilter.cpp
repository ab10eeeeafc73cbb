#include "frame/TFilter.h"

#include "frame/EnterKeyRule.h"
#include "frame/ToolBarPanel.h"
#include "platform/HandlerGuard.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::frame {

TFilter::TFilter(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Filter");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    ToolBarPanel panel = createToolBarPanel(this, "ToolBar1");
    Panel_ToolBar = panel.Panel_ToolBar;
    Panel_TopToolBar = panel.Panel_TopToolBar;
    ToolBar1 = panel.toolBar;
    Bevel_Panel = panel.Bevel_Panel;
    B_OK = addToolBarButton(ToolBar1, "B_OK", "&OK", QString(), QIcon(), 76, 25);
    B_Cancela = addToolBarButton(ToolBar1, "B_Cancela", "&Cancela", QString(), QIcon(), 76, 25);

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName("ClientArea");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(m_clientArea, 1);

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
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

}  // namespace kavro::frame
