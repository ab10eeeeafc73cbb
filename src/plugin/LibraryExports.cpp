// The plug-in's contract with the host: three C functions, and the start-up and unload blocks.
#include "frame/EntryPoints.h"
#include "platform/HandlerGuard.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QSqlDatabase>

#define KAVRO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
using namespace kavro;

__attribute__((constructor)) void libraryLoaded() {
    frame::setMainScreenFactory([]() -> QDialog* {
        routing::F_IntegracaoPedidosRoteirizacao = new routing::TF_IntegracaoPedidosRoteirizacao;
        return routing::F_IntegracaoPedidosRoteirizacao;
    });
    frame::LibraryStartup();
}

__attribute__((destructor)) void libraryUnloaded() { frame::LibraryUnload(); }
}  // namespace

// The first and third arguments are not used; the second is the host's open QSqlDatabase.
KAVRO_EXPORT void DBSync(void* /*unused*/, void* hostDatabase, void* /*unused*/) {
    kavro::frame::DBSync(static_cast<QSqlDatabase*>(hostDatabase));
}

// The first argument is not used; the second selects the modal showing.
KAVRO_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void* /*unused*/, bool modal) {
    kavro::frame::Ex_F_IntegracaoPedidosRoteirizacao(modal);
}

KAVRO_EXPORT void LibExit() { kavro::frame::LibExit(); }
