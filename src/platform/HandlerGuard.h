#pragma once
#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace kavro::platform {

// The application's exception handler: receives every exception that escapes a screen event.
using ExceptionHandler = std::function<void(const std::exception&)>;
void setExceptionHandler(ExceptionHandler handler);
ExceptionHandler exceptionHandler();

// Runs one screen event. The silent abort ends it quietly; any other exception goes to the
// exception handler (or, before one is installed, to an error box); nothing escapes into Qt's
// event loop, which cannot carry exceptions. A user action (an event not inside another one)
// first reopens the shared connection if it was lost and the server is back.
void runGuarded(const std::function<void()>& handler) noexcept;

// Calls a signal's handler with the signal's arguments, or with none when it takes none.
template <typename Handler, typename... Args>
void callHandler(const Handler& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<const Handler&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

// Connects a signal to a handler run under the guard. The handler takes the signal's
// arguments, or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler](auto&&... args) {
        runGuarded([&] { callHandler(handler, args...); });
    });
}

}  // namespace kavro::platform
