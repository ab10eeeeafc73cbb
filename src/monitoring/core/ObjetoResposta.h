#pragma once
#include <QByteArray>
#include <nlohmann/json.hpp>
#include <optional>

namespace kavro::monitoring {

// Deeper nesting than this is no reply of a real service: such a text is refused before it is
// parsed, so a hostile reply can neither exhaust the stack nor pass for an answer.
inline constexpr int kProfundidadeMaximaResposta = 200;

// Whether the objects and lists of a JSON text nest no deeper than `limite` (brackets inside
// strings not counted).
bool profundidadeAceita(const QByteArray& texto, int limite = kProfundidadeMaximaResposta);

// The object a reply's text parses to: none when it is not JSON, not an object, or nested past
// `limite`.
std::optional<nlohmann::ordered_json> objetoDaResposta(const QByteArray& corpo,
                                                       int limite = kProfundidadeMaximaResposta);

}  // namespace kavro::monitoring
