// The Trafegus reply readers: whatever the reply, they return (never raise, never recurse past
// the nesting limit), a reply nested past it is never read, and a member read back is there.
// The trip replies too: their code and their "mensagem" or "error" list. The look-ups' code is
// read alike at any depth: a reply put one level down (in an object, or first in a list) reads
// as the reply itself.
#include "FuzzText.h"
#include "monitoring/core/JsonCampos.h"
#include "monitoring/core/ObjetoResposta.h"
#include "monitoring/trafegus/RespostasTrafegus.h"

using namespace kavro;
using fuzz::require;

namespace {

bool mesmoCampo(const monitoring::CampoJson& a, const monitoring::CampoJson& b) {
    return a.tipo == b.tipo && a.texto == b.texto;
}

// The look-ups' code: what the forgiving look-up reads, a list or an object under the name told
// apart only where it reads nothing or an empty text; the same whatever the depth of the reply.
void codigoDaBusca(const QString& texto, bool objeto) {
    const QString chave = QStringLiteral("codigo");
    const monitoring::CampoJson escalar = monitoring::campoJsonEscalar(texto, chave);
    const monitoring::CampoJson simples = monitoring::campoJson(texto, chave);
    require(simples.tipo != monitoring::CampoJson::Tipo::Composto, "the plain look-up never tells a list apart", texto);
    if (escalar.tipo == monitoring::CampoJson::Tipo::Composto)
        require(escalar.texto.isEmpty() && simples.texto.isEmpty(), "a list or object only where nothing was read",
                texto);
    else
        require(mesmoCampo(escalar, simples), "a value read is the plain look-up's", texto);
    if (!objeto) return;
    for (const QString& aninhado : {"{\"dados\":" + texto + "}", "{\"x\":1,\"dados\":" + texto + "}",
                                    "{\"itens\":[" + texto + ",{\"codigo\":{\"id\":1}}]}"})
        require(mesmoCampo(monitoring::campoJsonEscalar(aninhado, chave), escalar),
                "the code reads the same one level down", aninhado);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = fuzz::textOf(data, size);
    const auto objeto = monitoring::objetoTrafegus(texto);
    if (!monitoring::profundidadeAceita(texto.toUtf8(), monitoring::kProfundidadeMaximaTrafegus))
        require(!objeto.has_value(), "a reply nested past the limit is not read", texto);
    monitoring::getCamposJsonString(texto, QStringLiteral("codigo"));
    monitoring::getCamposJsonString(texto, QStringLiteral("cod_viagem"));
    codigoDaBusca(texto, objeto.has_value());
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
