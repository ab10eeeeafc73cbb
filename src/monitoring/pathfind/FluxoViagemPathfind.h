#pragma once

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The Pathfind trip of the screen's load list, after the checks and the authentication passed.
// `status` is the load list's monitoring status as the validation read it at the action's start.
void enviaViagemPathfind(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI);
void resolveViagemPathfind(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, int status);
void cancelaViagemPathfind(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI);

}  // namespace kavro::monitoring
