#pragma once
// The few values the simulators read from a SOAP request: the text of leaf elements named by
// their local name, whatever their prefix. Not a validating reader: what it cannot read it skips.
#include <string>
#include <vector>

namespace kavro::simulator {

// The text of every element whose local name is `nomeLocal`, in document order, with the five
// predefined entities and numeric character references decoded (a reference that is not one
// is kept as written). An element with children gives the text before its first child; an
// empty or self-closing one gives "".
std::vector<std::string> textosDosElementos(const std::string& xml, const std::string& nomeLocal);

// The first of them; empty when there is none.
std::string textoDoElemento(const std::string& xml, const std::string& nomeLocal);

}  // namespace kavro::simulator
