// Trafegus follows a load list as a trip: "Envia" makes sure the service knows the vehicle, the
// driver, the first assistant (when the load list has one) and the carrier, then creates the
// trip and starts it; "Resolve" starts a trip left created; "Cancela" cancels a created or
// started trip. A step that reports a failure through vErro stops the steps after it.
#include "monitoring/trafegus/FluxoViagemTrafegus.h"

#include "monitoring/trafegus/DocumentoViagemTrafegus.h"
#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/trafegus/OperacoesTrafegusCadastros.h"
#include "monitoring/trafegus/OperacoesTrafegusViagem.h"
#include "monitoring/core/ContextoMonitoramento.h"

#include <functional>

namespace kavro::monitoring {

void enviaViagemTrafegus(ContextoMonitoramento& contexto, double AIdAPI) {
    // Without invoices there is no trip to send: nothing is registered nor sent for it.
    if (!possuiCabecalhoViagemTrafegus(contexto)) {
        contexto.exibirLog(textoSemCabecalhoViagem(contexto), corVermelha());
        return;
    }
    const bool temAjudante =
        textoCampoOuVazio(buscaAjudanteRomaneio(contexto), QStringLiteral("possui_entregador")) == QLatin1String("1");
    const std::function<bool()> passos[] = {
        [&] { return BuscarVeiculoTrafegus(contexto, AIdAPI, "BuscarVeiculo"); },
        [&] { return BuscarMotorista(contexto, AIdAPI, "BuscarMotorista"); },
        [&] { return !temAjudante || BuscarAjudante(contexto, AIdAPI, "BuscarAjudante"); },
        [&] { return BuscarTransportador(contexto, AIdAPI, "BuscarTransportador"); },
        [&] { return InserirViagem(contexto, AIdAPI, "InserirViagem"); },
        [&] { return AtualizarViagem(contexto, AIdAPI, "AtualizarViagem"); },
    };
    for (const auto& passo : passos) {
        if (contexto.vErro || !passo()) return;
    }
}

// Every action ends with a line: a status that leaves nothing to do says why nothing was done.
void resolveViagemTrafegus(ContextoMonitoramento& contexto, double AIdAPI, int status) {
    if (status == 1) {
        AtualizarViagem(contexto, AIdAPI, "AtualizarViagem");
        return;
    }
    if (status == 2) contexto.exibirLog(QStringLiteral("Atenção Viagem Enviada! Nada a resolver."), corDestaque());
    else contexto.exibirLog(QStringLiteral("Atenção, nada a resolver para a viagem deste romaneio."), corDestaque());
}

void cancelaViagemTrafegus(ContextoMonitoramento& contexto, double AIdAPI, int status) {
    if (status == 1 || status == 2) {
        CancelarViagem(contexto, AIdAPI, "cancelarViagem");
        return;
    }
    if (status == 0)
        contexto.exibirLog(QStringLiteral("Atenção, viagem não enviada, nada foi cancelado."), corDestaque());
    else
        contexto.exibirLog(QStringLiteral("Atenção, nada a cancelar para a viagem deste romaneio."), corDestaque());
}

}  // namespace kavro::monitoring
