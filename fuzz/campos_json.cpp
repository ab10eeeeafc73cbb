// The look-up of a key in a service's reply: whatever the reply, it returns (never raises, never
// overflows the stack), and a text that does not open an object gives nothing.
#include "FuzzText.h"
#include "monitoring/core/JsonCampos.h"

#include <algorithm>

using namespace kavro;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte gives the key's length (up to 15 bytes), the rest is the reply.
    const size_t tamanhoChave = std::min<size_t>(data[0] % 16, size - 1);
    const QString chave = fuzz::textOf(data + 1, tamanhoChave);
    const QString json = fuzz::textOf(data + 1 + tamanhoChave, size - 1 - tamanhoChave);

    const QString valor = monitoring::getCamposJsonString(json, chave);
    require(valor == monitoring::getCamposJsonString(json, chave), "the same reply gives the same value", json);
    if (!json.trimmed().startsWith('{'))
        require(valor.isEmpty(), "a reply that is no object gives nothing", json);
    // Characters outside ASCII in the reply never come back as themselves.
    for (QChar c : json)
        if (c.unicode() >= 0x80 && !c.isSurrogate() && !json.contains(QStringLiteral("\\u"), Qt::CaseInsensitive))
            require(!valor.contains(c), "characters outside ASCII come back as '?'", json);
    return 0;
}
