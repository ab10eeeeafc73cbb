#include "frame/PopupEscape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace kavro::frame {

namespace {
// Watches the application's events: a key is offered to the shortcuts (ShortcutOverride) before
// it reaches the focused widget, the pop-up's list among them.
class PopupEscapeGuard : public QObject {
public:
    explicit PopupEscapeGuard(QWidget* window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && popupOfTheWindowOpen() &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            // Accepted: no shortcut takes the key, which goes on to the pop-up as a plain press.
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A pop-up leaves the window that opened it the active one.
    bool popupOfTheWindowOpen() const {
        return QApplication::activePopupWidget() && QApplication::activeWindow() == m_window;
    }

    QPointer<QWidget> m_window;
};
}  // namespace

void keepEscapeForPopups(QWidget* window) { new PopupEscapeGuard(window); }

}  // namespace kavro::frame
