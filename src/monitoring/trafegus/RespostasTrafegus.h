#pragma once
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace kavro::monitoring {

// Readers of the Trafegus replies. Pure: any text, never a crash, never a deep recursion.

// Trafegus replies nest far less than other services' do: a deeper one is refused unread.
inline constexpr int kProfundidadeMaximaTrafegus = 64;

// A top-level member of a reply object read directly: nullopt when the object lacks it; a
// string unquoted, null as "", anything else as its JSON text.
std::optional<QString> membroDoTopo(const nlohmann::ordered_json& objeto, const char* chave);

// The JSON text of a top-level member (nullopt when absent); `exigeLista`: a member that is
// not a list gives nullopt too and `listaInvalida` is set.
std::optional<QString> textoDoMembro(const nlohmann::ordered_json& objeto, const char* chave, bool exigeLista = false,
                                     bool* listaInvalida = nullptr);

// The reply text parsed as an object (nullopt when it is not JSON, not an object, or nested past
// the limit).
std::optional<nlohmann::ordered_json> objetoTrafegus(const QString& texto);

}  // namespace kavro::monitoring
