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

void enviaViagemTrafegus(ContextoMonitoramento& tela, double AIdAPI) {
    // Without invoices there is no trip to send: nothing is registered nor sent for it.
    if (!possuiCabecalhoViagemTrafegus(tela)) {
        tela.exibirLog(textoSemCabecalhoViagem(tela), corVermelha());
        return;
    }
    const bool temAjudante =
        textoCampoOuVazio(buscaAjudanteRomaneio(tela), QStringLiteral("possui_entregador")) == QLatin1String("1");
    const std::function<bool()> passos[] = {
        [&] { return BuscarVeiculoTrafegus(tela, AIdAPI, "BuscarVeiculo"); },
        [&] { return BuscarMotorista(tela, AIdAPI, "BuscarMotorista"); },
        [&] { return !temAjudante || BuscarAjudante(tela, AIdAPI, "BuscarAjudante"); },
        [&] { return BuscarTransportador(tela, AIdAPI, "BuscarTransportador"); },
        [&] { return InserirViagem(tela, AIdAPI, "InserirViagem"); },
        [&] { return AtualizarViagem(tela, AIdAPI, "AtualizarViagem"); },
    };
    for (const auto& passo : passos) {
        if (tela.vErro || !passo()) return;
    }
}

// Every action ends with a line: a status that leaves nothing to do says why nothing was done.
void resolveViagemTrafegus(ContextoMonitoramento& tela, double AIdAPI, int status) {
    if (status == 1) {
        AtualizarViagem(tela, AIdAPI, "AtualizarViagem");
        return;
    }
    if (status == 2) tela.exibirLog(QStringLiteral("Atenção Viagem Enviada! Nada a resolver."), corDestaque());
    else tela.exibirLog(QStringLiteral("Atenção, nada a resolver para a viagem deste romaneio."), corDestaque());
}

void cancelaViagemTrafegus(ContextoMonitoramento& tela, double AIdAPI, int status) {
    if (status == 1 || status == 2) {
        CancelarViagem(tela, AIdAPI, "cancelarViagem");
        return;
    }
    if (status == 0)
        tela.exibirLog(QStringLiteral("Atenção, viagem não enviada, nada foi cancelado."), corDestaque());
    else
        tela.exibirLog(QStringLiteral("Atenção, nada a cancelar para a viagem deste romaneio."), corDestaque());
}

}  // namespace kavro::monitoring
