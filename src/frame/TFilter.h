#pragma once
#include <QDialog>

class QFrame;
class QToolBar;
class QToolButton;

namespace kavro::frame {

// Base of the small OK/Cancel dialogs: the white tool bar with "&OK" and "&Cancela" and the
// dialog's own area below it. Both buttons only close the dialog; a derived dialog that must
// tell them apart does so in its own handlers and fields. Enter moves to the next field.
class TFilter : public QDialog {
    Q_OBJECT
public:
    explicit TFilter(QWidget* parent = nullptr);

    QWidget* clientArea() const { return m_clientArea; }

    QFrame* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_OK;
    QToolButton* B_Cancela;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    virtual void B_OKClick();
    virtual void B_CancelaClick();

private:
    QWidget* m_clientArea;
};

}  // namespace kavro::frame
