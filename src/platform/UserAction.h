#pragma once
#include "platform/HandlerGuard.h"

#include <QObject>
#include <functional>

class QWidget;

namespace kavro::platform {

// Runs a user action of a screen (a button pressed, an item opened) under the guard. While it
// runs, the screen's window takes no mouse button, key or shortcut: a click or key that arrives
// meanwhile, in a nested event loop (the progress log's repaints, a reply awaited, a modal box),
// is dropped. When the outermost action of the window ends, the input the window system queued
// during it (the second click of a double click, a key pressed twice) is delivered and dropped
// too, before the window takes input again. The windows the action opens (message boxes,
// dialogs, other screens) take input as usual, and a click made after the action ended runs.
void runAction(QWidget* screen, const std::function<void()>& handler) noexcept;

// Connects a signal to a handler run as a user action of `screen` (see runAction). The handler
// takes the signal's arguments, or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection onAction(Sender* sender, Signal signal, QWidget* screen, Handler handler) {
    return QObject::connect(sender, signal, screen, [screen, handler](auto&&... args) {
        runAction(screen, [&] { callHandler(handler, args...); });
    });
}

}  // namespace kavro::platform
