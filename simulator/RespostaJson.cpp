/*
 * Writes JSON values as reply bodies and reads string members with a default in place of an
 * exception.
 */
#include "simulator/RespostaJson.h"

namespace kavro::simulator {

RespostaRoteirizada respostaJson(int status, const nlohmann::ordered_json& corpo) {
    RespostaRoteirizada r;
    r.status = status;
    r.corpo = corpo.dump();
    return r;
}

std::string textoJson(const nlohmann::ordered_json& objeto, const char* chave) {
    // On a value that is not an object, find gives end(), so the result is empty.
    auto it = objeto.find(chave);
    if (it == objeto.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

}  // namespace kavro::simulator
