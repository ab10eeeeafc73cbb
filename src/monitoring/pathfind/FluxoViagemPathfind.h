#pragma once

namespace kavro::monitoring {

class ContextoMonitoramento;

// The Pathfind trip of the context's load list, after the checks and the authentication passed.
// `status` is the load list's monitoring status as the validation read it at the action's start.
void enviaViagemPathfind(ContextoMonitoramento& tela, double AIdAPI);
void resolveViagemPathfind(ContextoMonitoramento& tela, double AIdAPI, int status);
void cancelaViagemPathfind(ContextoMonitoramento& tela, double AIdAPI);

}  // namespace kavro::monitoring
