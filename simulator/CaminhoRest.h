#pragma once
// The pieces of a REST request the loopback simulators read: the path's segments and the
// headers that carry credentials.
#include "simulator/ServidorFalso.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kavro::simulator {

// The path's segments, each decoded (a "/" encoded inside a value stays in its segment); the
// query string is left out.
std::vector<std::string> segmentosDoCaminho(const RequisicaoRecebida& requisicao);

// Whether `segmentos` reads as `padrao`, where "*" stands for any one segment.
bool casaCaminho(const std::vector<std::string>& segmentos, std::initializer_list<const char*> padrao);

// The token of an "Authorization: Bearer <token>" header (scheme in any case); nothing without one.
std::optional<std::string> tokenPortador(const RequisicaoRecebida& requisicao);

// The user and password of an "Authorization: Basic <base64>" header; nothing when the header is
// missing, is not Basic, or does not decode to "user:password".
std::optional<std::pair<std::string, std::string>> credenciaisBasicas(const RequisicaoRecebida& requisicao);

// A header's value (names in lower case); empty when missing.
std::string cabecalho(const RequisicaoRecebida& requisicao, const std::string& nome);

// 40 random hexadecimal digits: a token the simulators hand out.
std::string tokenAleatorio();

}  // namespace kavro::simulator
