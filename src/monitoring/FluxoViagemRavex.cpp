/*
 * Ends the Ravex trip sending, trip cancellation and route cancellation by passing each one's name
 * to operacaoViagemIndisponivel, which does not return; the double argument is ignored.
 */
#include "monitoring/FluxoViagemRavex.h"

#include "monitoring/OperacoesViagem.h"

namespace kavro::monitoring {

void enviaViagemRavex(TF_IntegracaoMonitoramentoViagens& tela, double) {
    operacaoViagemIndisponivel(tela, "Envia - Ravex");
}

void cancelaViagemRavex(TF_IntegracaoMonitoramentoViagens& tela, double) {
    operacaoViagemIndisponivel(tela, "Cancela - Ravex");
}

void cancelaRotasRavex(TF_IntegracaoMonitoramentoViagens& tela, double) {
    operacaoViagemIndisponivel(tela, "Cancelar Rotas");
}

}  // namespace kavro::monitoring
