#include "frame/TF_Global_Form5.h"

#include "frame/EnterKeyRule.h"
#include "frame/ToolBarPanel.h"
#include "platform/Regional.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace kavro::frame {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setWindowTitle("<Inserir um Título>");
    // Calendars and the like of every control follow the product's regional settings (month and
    // day names in Portuguese), not the machine's locale; set before any control is built.
    setLocale(platform::Regional::locale());
    ToolBarPanel panel = createToolBarDialog(this, "ToolBar1");
    Panel_ToolBar = panel.Panel_ToolBar;
    Panel_TopToolBar = panel.Panel_TopToolBar;
    ToolBar1 = panel.toolBar;
    Bevel_Panel = panel.Bevel_Panel;
    Panel_Separator_1 = whiteStrip(ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    m_clientArea = addClientArea(this, Panel_ToolBar);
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

void TF_Global_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt's calendar takes the first day of its week from the machine's locale when it is built,
    // whatever locale it is given: the date edits' calendars start the week as the regional
    // settings do (Sunday), as on a workstation set to Brazilian Portuguese.
    for (QDateEdit* data : findChildren<QDateEdit*>())
        if (QCalendarWidget* calendario = data->calendarWidget())
            calendario->setFirstDayOfWeek(data->locale().firstDayOfWeek());
}

void TF_Global_Form5::keyPressEvent(QKeyEvent* event) {
    if (!ignoreDialogBoxKey(event)) QDialog::keyPressEvent(event);
}

}  // namespace kavro::frame
