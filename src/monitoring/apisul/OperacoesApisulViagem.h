#pragma once

namespace kavro::monitoring {

class ContextoMonitoramento;

// The ApisulLog risk-management request (SMP) of the context's load list: the three handlers of
// the buttons "Envia Apisul", "Busca Apisul" and "Cancela Apisul".
void enviaApisul(ContextoMonitoramento& tela);
void buscaApisul(ContextoMonitoramento& tela);
void cancelaApisul(ContextoMonitoramento& tela);

}  // namespace kavro::monitoring
