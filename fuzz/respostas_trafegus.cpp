// The Trafegus reply readers: whatever the reply, they return (never raise, never recurse past
// the nesting limit), a reply nested past it is never read, and a member read back is there.
// The trip replies too: their code and their "mensagem" or "error" list.
#include "FuzzText.h"
#include "monitoring/core/JsonCampos.h"
#include "monitoring/core/ObjetoResposta.h"
#include "monitoring/trafegus/RespostasTrafegus.h"

using namespace kavro;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = fuzz::textOf(data, size);
    const auto objeto = monitoring::objetoTrafegus(texto);
    if (!monitoring::profundidadeAceita(texto.toUtf8(), monitoring::kProfundidadeMaximaTrafegus))
        require(!objeto.has_value(), "a reply nested past the limit is not read", texto);
    monitoring::getCamposJsonString(texto, QStringLiteral("codigo"));
    monitoring::getCamposJsonString(texto, QStringLiteral("cod_viagem"));
    if (!objeto) return 0;
    require(objeto->is_object(), "only an object is read", texto);
    for (const char* chave : {"codigo", "codigo_embarcador", "error", "mensagem"}) {
        const auto membro = monitoring::membroDoTopo(*objeto, chave);
        require(membro.has_value() == objeto->contains(chave), "a member is read when it is there", texto);
        bool listaInvalida = false;
        const auto lista = monitoring::textoDoMembro(*objeto, chave, true, &listaInvalida);
        if (lista) require(lista->startsWith('['), "a list member is written as a list", texto);
        require(!(lista && listaInvalida), "a member is a list or not", texto);
    }
    return 0;
}
