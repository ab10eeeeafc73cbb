#include "monitoring/trafegus/RespostasTrafegus.h"

#include "monitoring/core/ObjetoResposta.h"

namespace kavro::monitoring {

std::optional<QString> membroDoTopo(const nlohmann::ordered_json& objeto, const char* chave) {
    if (!objeto.is_object()) return std::nullopt;
    const auto it = objeto.find(chave);
    if (it == objeto.end()) return std::nullopt;
    if (it->is_null()) return QString();
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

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
    return objetoDaResposta(texto.toUtf8(), kProfundidadeMaximaTrafegus);
}

}  // namespace kavro::monitoring
