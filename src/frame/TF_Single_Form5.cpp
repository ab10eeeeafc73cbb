#include "frame/TF_Single_Form5.h"

#include "frame/EnterKeyRule.h"
#include "platform/HandlerGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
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

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    Sair1 = PopupMenu3->addAction("&Sair");
    Sair1->setObjectName("Sair1");
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    platform::onEvent(B_Sair, &QToolButton::clicked, this, [this](auto&&...) { B_SairClick(); });
    platform::onEvent(Sair1, &QAction::triggered, this, [this](auto&&...) { Sair1Click(); });

    // Key preview: the screen sees the keys of its controls before they do.
    qApp->installEventFilter(this);
}

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* receiver = qobject_cast<QWidget*>(watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && receiver &&
            (receiver == this || isAncestorOf(receiver)) && isFirstKeyDelivery(this, receiver))
            return FormKeyPress(receiver);
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

// Enter: next control, except in grids and memos; a plain grid walks its columns.
bool TF_Single_Form5::FormKeyPress(QWidget* receiver) {
    switch (enterActionFor(receiver, true)) {
    case EnterAction::MoveFocus:
        focusNextChild();
        return true;
    case EnterAction::NextColumn:
        moveToNextColumn(gridOf(receiver));
        return false;
    case EnterAction::Leave:
        return false;
    }
    return false;
}

}  // namespace kavro::frame
