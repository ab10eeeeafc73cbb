// The masking of secrets in a reply: whatever the text and the secret, it returns, and the secret
// is found in none of the readings the masking searches (as it is, and with one or two layers of
// JSON, percent and XML escapes undone) of what it returned.
#include "FuzzText.h"
#include "platform/LeituraSemEscapes.h"
#include "platform/MascaraSegredos.h"

#include <algorithm>

using namespace kavro;
using fuzz::require;
using platform::Escape;
using platform::LeituraSemEscapes;

namespace {

bool segredoEmAlgumaLeitura(const LeituraSemEscapes& leitura, const QString& segredo, int camadas) {
    if (leitura.texto().contains(segredo)) return true;
    if (camadas == 0) return false;
    for (const Escape escape : {Escape::Json, Escape::Percentual, Escape::Xml}) {
        const auto seguinte = leitura.desfaz(escape);
        if (seguinte && segredoEmAlgumaLeitura(*seguinte, segredo, camadas - 1)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte gives the secret's length (up to 31 bytes), the rest is the reply.
    const size_t tamanhoSegredo = std::min<size_t>(data[0] % 32, size - 1);
    const QString segredo = fuzz::textOf(data + 1, tamanhoSegredo);
    const QString texto = fuzz::textOf(data + 1 + tamanhoSegredo, size - 1 - tamanhoSegredo);

    const QString mascarado = platform::mascaraSegredos(texto, {segredo});
    // The mask is made of "*": a secret of them may be found in it, and one with a lone half of a
    // surrogate pair is no text a service echoes.
    bool comparavel = !segredo.isEmpty() && !segredo.contains(u'*');
    for (QChar c : segredo) comparavel = comparavel && !c.isSurrogate();
    if (comparavel)
        require(!segredoEmAlgumaLeitura(LeituraSemEscapes(mascarado), segredo, 2), "no form of the secret is left",
                "segredo: " + segredo + "\ntexto: " + texto);
    return 0;
}
