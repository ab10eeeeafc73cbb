#pragma once
#include "monitoring/core/JsonCampos.h"

#include <QString>

namespace kavro::monitoring {

// The longest identifier a service's reply may give: the id columns are texts, and nothing longer
// than this is an id of a real service (the route ids are kept in 25 characters).
inline constexpr int kTamanhoMaximoIdentificador = 100;

// Whether a value read from a reply may be stored as an identifier: a non-empty JSON string or
// a positive JSON integer, no longer than `limite`, with no control character; never null,
// "null", zero or a negative number, an object, an array, a boolean or an empty string.
bool identificadorAceitavel(const CampoJson& campo, int limite = kTamanhoMaximoIdentificador);

// The value as an identifier; raises (naming the key) when it is none, so nothing is stored and
// the operation's failure path takes over.
QString identificadorValido(const CampoJson& campo, const QString& chave, int limite = kTamanhoMaximoIdentificador);

}  // namespace kavro::monitoring
