// The plug-in's contract with the host: three C functions, and the start-up and unload blocks.
// Each of them runs under runForHost: the host is a C caller, so no exception may cross back.
#include "frame/EntryPoints.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QSqlDatabase>

#define KAVRO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
using namespace kavro;

// Runs while the host's dlopen loads the library, possibly before other files' globals are
// initialised: whatever it builds reads only literals, constexpr values and function-local
// statics (a test of the built library checks that no other file has a dynamic initialiser).
__attribute__((constructor)) void libraryLoaded() {
    frame::runForHost([] {
        frame::setMainScreenFactory([]() -> QDialog* {
            routing::F_IntegracaoPedidosRoteirizacao = new routing::TF_IntegracaoPedidosRoteirizacao;
            return routing::F_IntegracaoPedidosRoteirizacao;
        });
        frame::LibraryStartup();
    });
}

__attribute__((destructor)) void libraryUnloaded() { frame::runForHost([] { frame::LibraryUnload(); }); }
}  // namespace

// The first and third arguments are not used; the second is the host's open QSqlDatabase.
KAVRO_EXPORT void DBSync(void* /*unused*/, void* hostDatabase, void* /*unused*/) {
    frame::runForHost([hostDatabase] { frame::DBSync(static_cast<QSqlDatabase*>(hostDatabase)); });
}

// The first argument is not used; the second selects the modal showing.
KAVRO_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void* /*unused*/, bool modal) {
    frame::runForHost([modal] { frame::Ex_F_IntegracaoPedidosRoteirizacao(modal); });
}

KAVRO_EXPORT void LibExit() { frame::runForHost([] { frame::LibExit(); }); }
