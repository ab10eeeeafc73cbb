#pragma once
#include "frame/TF_Global_Form5.h"

class QMenu;

namespace kavro::frame {

// Base of the library's single screens: sizeable, "&Sair" on the tool bar, Esc works as "&Sair"
// (while a pop-up is open, Esc closes only the pop-up) and Enter moves to the next field (grids
// and memos keep their own Enter).
//
// Derived screens add their tool-bar buttons with addToolButton (they go before "&Sair"), lay
// out clientArea(), and, when they react to closing, connect to B_Sair: Esc clicks it too.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void B_SairClick();
    void Sair1Click();
};

}  // namespace kavro::frame
