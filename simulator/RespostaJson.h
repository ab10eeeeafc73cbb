#pragma once
// The JSON pieces the REST simulators share: a reply written as JSON and a string member read
// from a request's body.
#include "simulator/ServidorFalso.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kavro::simulator {

// A reply with `status` whose body is `corpo` written as JSON.
RespostaRoteirizada respostaJson(int status, const nlohmann::ordered_json& corpo);

// The string member `chave` of `objeto`; empty when it is missing or not a string.
std::string textoJson(const nlohmann::ordered_json& objeto, const char* chave);

}  // namespace kavro::simulator
