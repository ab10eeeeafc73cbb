#include "frame/TF_Single_Form5.h"

#include "frame/ContextMenu.h"
#include "frame/EnterKeyRule.h"
#include "frame/PopupEscape.h"
#include "platform/HandlerGuard.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace kavro::frame {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    // The screen that opens this one repaints before the new screen is built.
    QCoreApplication::processEvents();

    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair = addToolButton("B_Sair", "&Sair", "Fechar a tela", style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_toolBarTail = ToolBar1->actions().last();

    PopupMenu3 = addContextMenu(this, this, "PopupMenu3");
    Sair1 = addMenuItem(PopupMenu3, "Sair1", "&Sair", QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
    addAction(Sair1);
    // Esc with a drop-down list or a calendar open closes that, not the screen.
    keepEscapeForPopups(this);

    platform::onEvent(B_Sair, &QToolButton::clicked, this, [this](auto&&...) { B_SairClick(); });
    platform::onEvent(Sair1, &QAction::triggered, this, [this](auto&&...) { Sair1Click(); });

    // Key preview: the screen sees the keys of its controls before they do.
    qApp->installEventFilter(this);
}

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

// Enter: next control, except in grids and memos; a plain grid walks its columns.
bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    const auto focusNext = [this] { focusNextChild(); };
    if (auto used = previewEnterKey(this, watched, event, /*richGridsKeepEnter=*/true, focusNext)) return *used;
    return TF_Global_Form5::eventFilter(watched, event);
}

}  // namespace kavro::frame
