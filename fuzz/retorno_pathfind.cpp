// The Pathfind plain return file, as the planner (or anyone) left it in the export folder: read
// whole, refused with a clear message or turned into routes, never anything else.
#include "FuzzText.h"
#include "routing/import/RetornoPathfind.h"

using namespace kavro;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    routing::RetornoPathfind retorno;
    try {
        retorno = routing::interpretaRetornoPathfind(bytes);
    } catch (const routing::ArquivoRetornoRecusado& recusa) {
        require(!recusa.message().isEmpty(), "a refused file says why", QString::fromLatin1(bytes.left(200)));
        return 0;
    }
    const QString amostra = QString::fromLatin1(bytes.left(200));
    // An accepted file begins with a route header, and each order comes after its route's header.
    require(!retorno.rotas.isEmpty() && retorno.rotas.first().linha == 1, "an accepted file starts with a route", amostra);
    int anterior = 0;
    for (const routing::RotaPathfind& rota : retorno.rotas) {
        require(rota.linha > anterior, "routes keep the file's order", amostra);
        anterior = rota.linha;
        for (const routing::PedidoPathfind& pedido : rota.pedidos) {
            require(pedido.linha > anterior, "orders keep the file's order, after their route", amostra);
            anterior = pedido.linha;
        }
    }
    return 0;
}
