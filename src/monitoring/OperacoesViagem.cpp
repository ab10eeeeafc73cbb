/*
 * Writes a message naming the refused operation to the screen's log, then aborts the action.
 */
#include "monitoring/OperacoesViagem.h"

#include "monitoring/LogIntegracao.h"
#include "monitoring/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/Errors.h"

namespace kavro::monitoring {

void operacaoViagemIndisponivel(TF_IntegracaoMonitoramentoViagens& tela, const QString& operacao) {
    tela.exibirLog("A operação \"" + operacao + "\" ainda não está disponível nesta versão. Nada foi enviado.",
                   corVermelha());
    // The message must come first, as control does not continue past this call.
    Abort();
}

}  // namespace kavro::monitoring
