#pragma once

namespace kavro::monitoring {

class ContextoMonitoramento;

// The ApisulLog risk-management request (SMP) of the context's load list: the three handlers of
// the buttons "Envia Apisul", "Busca Apisul" and "Cancela Apisul".
void enviaApisul(ContextoMonitoramento& contexto);
void buscaApisul(ContextoMonitoramento& contexto);
void cancelaApisul(ContextoMonitoramento& contexto);

}  // namespace kavro::monitoring
