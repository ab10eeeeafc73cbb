// The Roadnet return file, as the planner (or anyone) left it in the export folder: read whole,
// refused with a clear message or turned into routes, never anything else.
#include "FuzzText.h"
#include "routing/import/RetornoRoadnet.h"

using namespace kavro;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString amostra = QString::fromLatin1(bytes.left(200));
    routing::RetornoRoadnet retorno;
    try {
        retorno = routing::interpretaRetornoRoadnet(bytes);
    } catch (const routing::ArquivoRetornoRecusado& recusa) {
        require(!recusa.message().isEmpty(), "a refused file says why", amostra);
        return 0;
    }
    // Every line is one order: the routes hold the file's lines, in order, each route starting
    // at its first line and no two neighbouring routes sharing a number.
    require(!retorno.rotas.isEmpty(), "an accepted file has a route", amostra);
    int esperada = 1;
    const routing::RotaRoadnet* anterior = nullptr;
    for (const routing::RotaRoadnet& rota : retorno.rotas) {
        require(!rota.pedidos.isEmpty() && rota.pedidos.first().linha == rota.linha, "a route starts at its line",
                amostra);
        require(!anterior || anterior->numero != rota.numero, "a route ends where its number changes", amostra);
        require(rota.placa == rota.pedidos.first().placa, "a route's plate is its first line's", amostra);
        for (const routing::PedidoRoadnet& pedido : rota.pedidos)
            require(pedido.linha == esperada++, "orders keep the file's lines, one each", amostra);
        anterior = &rota;
    }
    require(retorno.pedidos().size() == esperada - 1, "every order is listed", amostra);
    return 0;
}
