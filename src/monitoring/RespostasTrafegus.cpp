/*
 * Turns a JSON reply into an object and reads its top-level members as text. objetoTrafegus
 * measures the nesting before it parses, so text that is too deep does not reach the parser. In
 * both member readers an empty optional means no usable member.
 */
#include "monitoring/RespostasTrafegus.h"

namespace kavro::monitoring {

// Brackets inside strings do not count: {"a":[1,"]"]} gives 2. Stray closing brackets cannot take
// the level below zero.
int profundidadeJson(const QString& texto) {
    int nivel = 0;
    int maximo = 0;
    bool emTexto = false;
    bool escape = false;
    for (const QChar c : texto) {
        if (emTexto) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escape) escape = false;
            else if (c == u'\\') escape = true;
            else if (c == u'"') emTexto = false;
            continue;
        }
        if (c == u'"') emTexto = true;
        else if (c == u'{' || c == u'[') maximo = std::max(maximo, ++nivel);
        else if ((c == u'}' || c == u']') && nivel > 0) --nivel;
    }
    return maximo;
}

std::optional<QString> membroDoTopo(const nlohmann::ordered_json& objeto, const char* chave) {
    if (!objeto.is_object()) return std::nullopt;
    const auto it = objeto.find(chave);
    if (it == objeto.end()) return std::nullopt;
    // Null becomes an empty QString inside a filled optional, which keeps it apart from a member
    // that is absent.
    if (it->is_null()) return QString();
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Unlike membroDoTopo, this keeps the JSON form: a string keeps its quotes and null reads "null".
// listaInvalida tells a member of the wrong type from an absent one.
std::optional<QString> textoDoMembro(const nlohmann::ordered_json& objeto, const char* chave, bool exigeLista,
                                     bool* listaInvalida) {
    if (listaInvalida != nullptr) *listaInvalida = false;
    if (!objeto.is_object()) return std::nullopt;
    const auto it = objeto.find(chave);
    if (it == objeto.end()) return std::nullopt;
    if (exigeLista && !it->is_array()) {
        if (listaInvalida != nullptr) *listaInvalida = true;
        return std::nullopt;
    }
    return QString::fromStdString(it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::optional<nlohmann::ordered_json> objetoTrafegus(const QString& texto) {
    if (profundidadeJson(texto) > kProfundidadeMaximaTrafegus) return std::nullopt;
    const QByteArray utf8 = texto.toUtf8();
    // With exceptions off, malformed text comes back as a discarded value, tested next.
    auto json = nlohmann::ordered_json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

}  // namespace kavro::monitoring
