#include "platform/HandlerGuard.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Session.h"

namespace kavro::platform {

namespace {
ExceptionHandler& installed() {
    static ExceptionHandler handler;
    return handler;
}

// How many guarded events are running, one inside another (a modal screen's events run inside
// the event that opened it).
int& depth() {
    static int running = 0;
    return running;
}

struct Running {
    Running() { ++depth(); }
    ~Running() { --depth(); }
};

// A user action starts on a working connection when the server is back. Only an outermost
// event reconnects: inside another action a transaction may be under way, and its statements
// must not go on in a new session. While the server is still away the action runs all the same
// (closing a screen needs no database); its first statement reports the lost connection.
void reconnectBeforeAction() {
    if (depth() != 1) return;
    try {
        Session::reconnectIfLost();
    } catch (const ConexaoPerdida&) {
    }
}

void showFallback(const std::exception& e) {
    const auto* app = dynamic_cast<const AppError*>(&e);
    dialogs().message(MessageKind::Error, app ? app->message() : QString::fromLocal8Bit(e.what()), ButtonOk);
}

void report(const std::exception& e) noexcept {
    try {
        if (installed())
            installed()(e);
        else
            showFallback(e);
    } catch (const SilentAbort&) {
    } catch (const std::exception& inner) {
        // The handler itself failed: show its error plainly rather than lose both.
        try { showFallback(inner); } catch (...) {}
    } catch (...) {
    }
}
}  // namespace

void setExceptionHandler(ExceptionHandler handler) { installed() = std::move(handler); }

ExceptionHandler exceptionHandler() { return installed(); }

void runGuarded(const std::function<void()>& handler) noexcept {
    Running running;
    try {
        reconnectBeforeAction();
        handler();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        report(AppError("Erro desconhecido."));
    }
}

}  // namespace kavro::platform
