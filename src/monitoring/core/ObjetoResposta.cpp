/*
 * Turns a reply's bytes into a JSON object in two steps: one flat scan counts bracket depth, and
 * the parser runs only on text that scan accepted.
 */
#include "monitoring/core/ObjetoResposta.h"

namespace kavro::monitoring {

bool profundidadeAceita(const QByteArray& texto, int limite) {
    int nivel = 0;
    bool emTexto = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (emTexto) {
            // The character after a backslash is skipped, so the escaped quote in "a\"[" neither
            // ends the string nor exposes the bracket.
            if (c == '\\')
                ++i;
            else if (c == '"')
                emTexto = false;
            continue;
        }
        if (c == '"') {
            emTexto = true;
        } else if (c == '{' || c == '[') {
            if (++nivel > limite) return false;
        } else if (c == '}' || c == ']') {
            --nivel;
        }
    }
    return true;
}

std::optional<nlohmann::ordered_json> objetoDaResposta(const QByteArray& corpo, int limite) {
    if (!profundidadeAceita(corpo, limite)) return std::nullopt;
    // The final false turns parse exceptions off; malformed text comes back as a discarded value.
    auto json = nlohmann::ordered_json::parse(corpo.constData(), corpo.constData() + corpo.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

}  // namespace kavro::monitoring
