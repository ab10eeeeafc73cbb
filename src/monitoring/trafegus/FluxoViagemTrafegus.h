#pragma once

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The Trafegus trip of the screen's load list, after the checks and the authentication passed.
// `status` is the load list's monitoring status as the validation read it at the action's start.
void enviaViagemTrafegus(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI);
void resolveViagemTrafegus(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, int status);
void cancelaViagemTrafegus(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, int status);

}  // namespace kavro::monitoring
