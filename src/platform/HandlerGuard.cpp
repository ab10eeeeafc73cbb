#include "platform/HandlerGuard.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"

namespace kavro::platform {

namespace {
ExceptionHandler& installed() {
    static ExceptionHandler handler;
    return handler;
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
    try {
        handler();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        report(AppError("Erro desconhecido."));
    }
}

}  // namespace kavro::platform
