#pragma once

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The ApisulLog risk-management request (SMP) of the screen's load list: the three handlers of
// the buttons "Envia Apisul", "Busca Apisul" and "Cancela Apisul".
void enviaApisul(TF_IntegracaoMonitoramentoViagens& tela);
void buscaApisul(TF_IntegracaoMonitoramentoViagens& tela);
void cancelaApisul(TF_IntegracaoMonitoramentoViagens& tela);

}  // namespace kavro::monitoring
