// Ravex's route and look-up replies, as Ravex (or anything answering in its place) sends them: the
// "data" list, each element read as a route and as a route item, the id a look-up found, and the
// key of the log rows; each is read or refused with a clear message, never anything else.
#include "FuzzText.h"
#include "monitoring/ravex/RespostasRavex.h"
#include "platform/Errors.h"

#include <cmath>
#include <limits>

using namespace kavro;
using fuzz::require;

namespace {

void leComoRota(const nlohmann::ordered_json& elemento, const QString& amostra) {
    try {
        const monitoring::RotaRavex rota = monitoring::leRotaRavex(elemento);
        require(std::isfinite(rota.km), "a route's distance is a finite number", amostra);
    } catch (const AppError& recusa) {
        require(!recusa.message().isEmpty(), "a refused route says why", amostra);
    }
}

void leComoItem(const nlohmann::ordered_json& elemento, const QString& amostra) {
    try {
        const monitoring::ItemRotaRavex item = monitoring::leItemRotaRavex(elemento);
        require(!item.ordemCarregamento || (*item.ordemCarregamento >= std::numeric_limits<int>::min() &&
                                            *item.ordemCarregamento <= std::numeric_limits<int>::max()),
                "a loading order fits its column", amostra);
    } catch (const AppError& recusa) {
        require(!recusa.message().isEmpty(), "a refused item says why", amostra);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = fuzz::textOf(data, size);
    const QString amostra = texto.left(200);
    (void)monitoring::chaveDaResposta(texto);
    try {
        const QString id = monitoring::identificadorEncontrado(texto);
        require(!id.isEmpty(), "a found id is never empty", amostra);
    } catch (const AppError& recusa) {
        require(!recusa.message().isEmpty(), "a found reply without an id says why", amostra);
    }
    nlohmann::ordered_json dados;
    try {
        dados = monitoring::dadosDaResposta(texto);
    } catch (const AppError& recusa) {
        require(!recusa.message().isEmpty(), "a refused reply says why", amostra);
        return 0;
    }
    require(dados.is_array(), "the data of a reply is a list", amostra);
    for (const auto& elemento : dados) {
        leComoRota(elemento, amostra);
        leComoItem(elemento, amostra);
    }
    (void)monitoring::metrosEmKm(texto.left(40));
    return 0;
}
