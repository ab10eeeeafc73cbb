#pragma once

namespace kavro::monitoring {

class ContextoMonitoramento;

// The Pathfind trip of the context's load list, after the checks and the authentication passed.
// `status` is the load list's monitoring status as the validation read it at the action's start.
void enviaViagemPathfind(ContextoMonitoramento& contexto, double AIdAPI);
void resolveViagemPathfind(ContextoMonitoramento& contexto, double AIdAPI, int status);
void cancelaViagemPathfind(ContextoMonitoramento& contexto, double AIdAPI);

}  // namespace kavro::monitoring
