/*
 * Ends the Trafegus trip sending, resolving and cancellation by passing each one's name to
 * operacaoViagemIndisponivel, which does not return; the numeric arguments are ignored.
 */
#include "monitoring/FluxoViagemTrafegus.h"

#include "monitoring/OperacoesViagem.h"

namespace kavro::monitoring {

void enviaViagemTrafegus(TF_IntegracaoMonitoramentoViagens& tela, double) {
    operacaoViagemIndisponivel(tela, "Envia - Trafegus");
}

void resolveViagemTrafegus(TF_IntegracaoMonitoramentoViagens& tela, double, int) {
    operacaoViagemIndisponivel(tela, "Resolve - Trafegus");
}

void cancelaViagemTrafegus(TF_IntegracaoMonitoramentoViagens& tela, double, int) {
    operacaoViagemIndisponivel(tela, "Cancela - Trafegus");
}

}  // namespace kavro::monitoring
