#pragma once

namespace kavro::monitoring {

class ContextoMonitoramento;

// The Ravex billed trip of the context's load list, after the checks and the authentication
// passed: the trip, its deliveries, invoices and items on "Envia"; the trip's cancellation on
// "Cancela"; the route plan's cancellation on "Cancelar Rotas".
void enviaViagemRavex(ContextoMonitoramento& contexto, double AIdAPI);
void cancelaViagemRavex(ContextoMonitoramento& contexto, double AIdAPI);
void cancelaRotasRavex(ContextoMonitoramento& contexto, double AIdAPI);

}  // namespace kavro::monitoring
