#include "frame/TF_Global_Form5.h"

#include "frame/ToolBarPanel.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::frame {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setWindowTitle("<Inserir um Título>");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    ToolBarPanel panel = createToolBarPanel(this, "ToolBar1");
    Panel_ToolBar = panel.Panel_ToolBar;
    Panel_TopToolBar = panel.Panel_TopToolBar;
    ToolBar1 = panel.toolBar;
    Bevel_Panel = panel.Bevel_Panel;
    Panel_Separator_1 = whiteStrip(ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName("ClientArea");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(m_clientArea, 1);
}

QToolButton* TF_Global_Form5::addToolButton(const QString& objectName, const QString& caption, const QString& hint,
                                            const QIcon& glyph) {
    return addToolBarButton(ToolBar1, objectName, caption, hint, glyph, 70, 26, m_toolBarTail);
}

void TF_Global_Form5::addToolSeparator() {
    if (m_toolBarTail)
        ToolBar1->insertSeparator(m_toolBarTail);
    else
        ToolBar1->addSeparator();
}

void TF_Global_Form5::keyPressEvent(QKeyEvent* event) {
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
