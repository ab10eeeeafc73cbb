// The Pathfind monitoring-layout return file, as the planner (or anyone) left it in the export
// folder: refused with a clear message or turned into routes whose orders fit the columns they go
// to, with the file's idRoute the first one an order names.
#include "FuzzText.h"
#include "routing/import/RetornoPathfind.h"

using namespace kavro;
using fuzz::require;

namespace {

// The monitoring columns of an order hold at most what their file columns hold.
void exigeLarguras(const routing::PedidoPathfind& pedido, const QString& amostra) {
    require(pedido.codigoRota.size() <= 9, "a route code fits its 9 columns", amostra);
    require(pedido.idRoute.size() <= 25, "an idRoute fits its 25 columns", amostra);
    require(pedido.poi.size() <= 15, "a point of interest fits its 15 columns", amostra);
    require(pedido.placa.size() <= 8, "a plate fits its 8 columns", amostra);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    routing::RetornoPathfind retorno;
    try {
        retorno = routing::interpretaRetornoPathfind(bytes, routing::LayoutPathfind::Monitoramento);
    } catch (const routing::ArquivoRetornoRecusado& recusa) {
        require(!recusa.message().isEmpty(), "a refused file says why", QString::fromLatin1(bytes.left(200)));
        return 0;
    }
    const QString amostra = QString::fromLatin1(bytes.left(200));
    require(!retorno.rotas.isEmpty() && retorno.rotas.first().linha == 1, "an accepted file starts with a route", amostra);
    QString primeiroIdRoute;
    int anterior = 0;
    for (const routing::RotaPathfind& rota : retorno.rotas) {
        require(rota.linha > anterior, "routes keep the file's order", amostra);
        anterior = rota.linha;
        for (const routing::PedidoPathfind& pedido : rota.pedidos) {
            require(pedido.linha > anterior, "orders keep the file's order, after their route", amostra);
            anterior = pedido.linha;
            exigeLarguras(pedido, amostra);
            if (primeiroIdRoute.isEmpty()) primeiroIdRoute = pedido.idRoute;
        }
    }
    require(retorno.idRoute == primeiroIdRoute, "the file's idRoute is the first one an order names", amostra);
    return 0;
}
