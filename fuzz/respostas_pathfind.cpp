// Pathfind's trip replies as the operations read them: the reply's object (refused when it is not
// JSON, not an object or nested past the limit) and its top-level "status", read or refused with
// a clear message, never anything else.
#include "FuzzText.h"
#include "monitoring/core/ObjetoResposta.h"
#include "monitoring/pathfind/RespostasPathfind.h"
#include "platform/Errors.h"

using namespace kavro;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray corpo(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString amostra = fuzz::textOf(data, size).left(200);
    monitoring::RespostaRest resposta;
    resposta.lida = true;
    resposta.status = 200;
    resposta.objeto = monitoring::objetoDaResposta(corpo);
    if (!monitoring::profundidadeAceita(corpo))
        require(!resposta.objeto.has_value(), "a reply nested past the limit is not read", amostra);
    if (resposta.objeto) require(resposta.objeto->is_object(), "only an object is read", amostra);
    try {
        const QString status = monitoring::statusDaRespostaPathfind(resposta);
        require(resposta.objeto && resposta.objeto->contains("status"), "a status is read only when there is one",
                amostra);
        (void)status;
    } catch (const AppError& recusa) {
        require(!recusa.message().isEmpty(), "a refused reply says why", amostra);
    }
    return 0;
}
