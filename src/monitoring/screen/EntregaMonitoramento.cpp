#include "monitoring/screen/EntregaMonitoramento.h"

#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/Dialogs.h"

#include <memory>

namespace kavro::monitoring {

void executaNaTelaMonitoramento(const EntregaMonitoramento& entrega,
                                const std::function<void(TF_IntegracaoMonitoramentoViagens&)>& acao) {
    // Owned here, not by the calling screen's lifetime: released when the run ends, whether the
    // action finished or raised (the error then goes on to the caller).
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela(new TF_IntegracaoMonitoramentoViagens(entrega.dono));
    F_IntegracaoMonitoramentoViagens = tela.get();
    tela->vCodigoEmpresa = entrega.codigoEmpresa;
    tela->vSequencialPedido = entrega.sequencialPedido;
    tela->parametrosRoteirizacao = entrega.parametrosRoteirizacao;
    tela->qryVeiculos = entrega.qryVeiculos;
    // The calling screen shows only the run's log.
    tela->pnlRomaneio->hide();
    tela->pnlOperacoes->hide();
    tela->show();
    acao(*tela);
    // Shown again modally, so the user reads the log and closes it.
    tela->hide();
    platform::dialogs().showModal(*tela);
}

}  // namespace kavro::monitoring
