#pragma once

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The Ravex billed trip of the screen's load list, after the checks and the authentication
// passed: the trip, its deliveries, invoices and items on "Envia"; the trip's cancellation on
// "Cancela"; the route plan's cancellation on "Cancelar Rotas".
void enviaViagemRavex(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI);
void cancelaViagemRavex(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI);
void cancelaRotasRavex(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI);

}  // namespace kavro::monitoring
