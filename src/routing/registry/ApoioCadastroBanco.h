#pragma once
#include "routing/registry/RespostaCadastro.h"

namespace kavro::routing {

// The reply rules' look-ups on the suite's database: the city of an IBGE code in a state
// (KAVRO_FIN.CIDADE) and the state registration of the customer with a CNPJ (KAVRO_FIN.CLIENTE,
// first row, digits only). Values are bound.
ConsultasApoioCadastro apoioCadastroBanco();

}  // namespace kavro::routing
