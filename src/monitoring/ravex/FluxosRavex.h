#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The order send: every order of key list 1 with what it needs first (group, state, city,
// customer, products), then the order and its items; an order whose items are all at Ravex is
// recorded as sent ('E'). Runs after the validation and the authentication passed.
void enviaPedidosRavex(ContextoMonitoramento& contexto, double AIdAPI);

// The vehicle send for the current row of the lent vehicle list: its type, its carrier, then
// the vehicle. Runs after the validation and the authentication passed.
void enviaVeiculoRavex(ContextoMonitoramento& contexto, double AIdAPI);

}  // namespace kavro::monitoring
