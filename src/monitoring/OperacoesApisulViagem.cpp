/*
 * Ends the Apisul sending, search and cancellation by passing each one's name to
 * operacaoViagemIndisponivel, which does not return to the caller.
 */
#include "monitoring/OperacoesApisulViagem.h"

#include "monitoring/OperacoesViagem.h"

namespace kavro::monitoring {

void enviaApisul(TF_IntegracaoMonitoramentoViagens& tela) {
    operacaoViagemIndisponivel(tela, "Envia Apisul");
}

void buscaApisul(TF_IntegracaoMonitoramentoViagens& tela) {
    operacaoViagemIndisponivel(tela, "Busca Apisul");
}

void cancelaApisul(TF_IntegracaoMonitoramentoViagens& tela) {
    operacaoViagemIndisponivel(tela, "Cancela Apisul");
}

}  // namespace kavro::monitoring
