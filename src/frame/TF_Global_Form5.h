#pragma once
#include <QDialog>
#include <QIcon>

class QAction;
class QFrame;
class QToolBar;
class QToolButton;

namespace kavro::frame {

// Look shared by every single screen: a white tool bar across the top (a thin white strip,
// the tool bar itself and a bottom line) and below it the screen's own area; its controls
// speak Brazilian Portuguese (Regional::locale) whatever the machine's locale.
// A QDialog, so a screen can be shown modally or left open modelessly.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // Where a derived screen lays out its components (it has no layout yet).
    QWidget* clientArea() const { return m_clientArea; }

    // Adds a tool-bar button with the given object name (navy bold caption, glyph above the
    // text, 70 × 26 pixels at least); it goes before the closing button when there is one.
    QToolButton* addToolButton(const QString& objectName, const QString& caption, const QString& hint = QString(),
                               const QIcon& glyph = QIcon());
    void addToolSeparator();

    QFrame* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QWidget* Panel_Separator_1;
    QFrame* Bevel_Panel;

protected:
    void showEvent(QShowEvent* event) override;
    // The keys of the platform's dialog box (Esc rejects, Enter presses a default button) are
    // not this screen's: a derived screen decides what they do.
    void keyPressEvent(QKeyEvent* event) override;

    // Tool-bar items added later go before this one (the closing button).
    QAction* m_toolBarTail = nullptr;

private:
    QWidget* m_clientArea;
};

}  // namespace kavro::frame
