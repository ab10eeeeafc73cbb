// Pathfind's trip moves one status per call: the send confirms the loading and asks for the
// release; "Resolve" asks for a release still missing or reads the one asked for; "Cancela"
// reverts the release. Each operation raises or reports its own failure.
#include "monitoring/pathfind/FluxoViagemPathfind.h"

#include "monitoring/core/LogIntegracao.h"
#include "monitoring/pathfind/OperacoesPathfindViagem.h"
#include "monitoring/core/ContextoMonitoramento.h"

namespace kavro::monitoring {

void enviaViagemPathfind(ContextoMonitoramento& contexto, double AIdAPI) {
    contexto.exibirLog("Integração Monitoramento de Viagens..", corPreta());
    if (ConfirmarCarregamento(contexto, AIdAPI, "confirmarCarregamento"))
        LiberarViagem(contexto, AIdAPI, "consultarliberacaoViagem");
}

// The status is the one the validation read, so a release asked for here is read only by the
// next "Resolve".
void resolveViagemPathfind(ContextoMonitoramento& contexto, double AIdAPI, int status) {
    if (status == 1)
        LiberarViagem(contexto, AIdAPI, "liberarViagem");
    else if (status == 2)
        ConsultarLiberacaoViagem(contexto, AIdAPI, "consultaliberacaoViagem");
    else
        // The validation refuses the statuses it knows; any other still ends with a line.
        contexto.exibirLog(QStringLiteral("Atenção, nada a resolver para a viagem deste romaneio."), corDestaque());
}

void cancelaViagemPathfind(ContextoMonitoramento& contexto, double AIdAPI) {
    ReverterLiberacaoViagem(contexto, AIdAPI, "reverterliberacaoViagem");
}

}  // namespace kavro::monitoring
