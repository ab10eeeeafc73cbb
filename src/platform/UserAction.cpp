#include "platform/UserAction.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <list>
#include <memory>

namespace kavro::platform {

namespace {

// The input that starts or repeats an action: a click, a key (Enter, Space, F3...), an
// accelerator (Alt+letter, Esc) or a context menu.
bool startsAnAction(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// A window whose action runs, with how many of its actions run one inside another.
struct BusyWindow {
    QPointer<QWidget> window;
    int actions = 0;
};

// Drops the input of the busy windows. It is installed on the application while a window is
// busy, in front of every other filter (a screen's key preview among them).
class InputGate : public QObject {
public:
    std::list<BusyWindow> busy;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        return startsAnAction(event->type()) && isBusy(receiver, event->type());
    }

private:
    // A window-system event goes to the window itself, then to the widget under the pointer or
    // with the focus; a shortcut goes to what owns it, in the active window.
    bool isBusy(const QObject* receiver, QEvent::Type type) const {
        const QWidget* window = nullptr;
        if (receiver->isWidgetType())
            window = static_cast<const QWidget*>(receiver)->window();
        else if (type == QEvent::Shortcut)
            window = QApplication::activeWindow();
        for (const BusyWindow& b : busy) {
            if (!b.window) continue;
            if (window ? b.window == window : b.window->windowHandle() == receiver) return true;
        }
        return false;
    }
};

std::unique_ptr<InputGate>& gate() {
    static std::unique_ptr<InputGate> installed;
    return installed;
}

// Hands over what the window system holds (after a round trip to the display server, so that
// no input it produced before now is still on its way) and the events that come of it.
void deliverQueuedInput() {
    QGuiApplication::sync();
    // Bounded: a loop that is never idle (a running animation) must not hold the window.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

// One action of a window, for as long as it runs. The window's outermost action, as it ends,
// has the input queued meanwhile delivered while the window still drops it.
class BusyScope {
public:
    explicit BusyScope(QWidget* screen) {
        if (!screen || !qApp) return;
        QWidget* window = screen->window();
        auto& g = gate();
        if (!g) g = std::make_unique<InputGate>();
        qApp->installEventFilter(g.get());  // again: back in front of the filters added since
        auto it = g->busy.begin();
        while (it != g->busy.end() && it->window != window) ++it;
        if (it == g->busy.end()) it = g->busy.insert(it, BusyWindow{window, 0});
        ++it->actions;
        m_entry = it;
        m_active = true;
    }

    ~BusyScope() {
        if (!m_active) return;
        if (m_entry->actions == 1 && m_entry->window) deliverQueuedInput();
        if (--m_entry->actions > 0) return;
        auto& g = gate();
        g->busy.erase(m_entry);
        if (!g->busy.empty()) return;
        qApp->removeEventFilter(g.get());
        g.reset();
    }

    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool m_active = false;
    std::list<BusyWindow>::iterator m_entry;
};

}  // namespace

void runAction(QWidget* screen, const std::function<void()>& handler) noexcept {
    BusyScope scope(screen);
    runGuarded(handler);
}

}  // namespace kavro::platform
