#pragma once

namespace kavro::monitoring {

class ContextoMonitoramento;

// The Trafegus trip of the context's load list, after the checks and the authentication passed.
// `status` is the load list's monitoring status as the validation read it at the action's start.
void enviaViagemTrafegus(ContextoMonitoramento& contexto, double AIdAPI);
void resolveViagemTrafegus(ContextoMonitoramento& contexto, double AIdAPI, int status);
void cancelaViagemTrafegus(ContextoMonitoramento& contexto, double AIdAPI, int status);

}  // namespace kavro::monitoring
