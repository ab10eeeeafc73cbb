// "&Gerar" on the "Enviados" page: the ticked sent orders written again for the company's planner.
#include "platform/DataGridView.h"
#include "routing/export/ReenvioPedidos.h"
#include "routing/screen/PainelProgresso.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

namespace kavro::routing {

// The rows the sent grid shows are the run's selection; the lists are searched again once the
// orders are recorded under their new file (also when the recording failed).
void TF_IntegracaoPedidosRoteirizacao::geraArquivosReenvio() {
    ContextoExportacao contexto;
    contexto.pedidos = Q_PedidosEnviados;
    contexto.linhasGrade = cxGridEnviados->shownRows();
    contexto.parametros = Q_Parametros;
    contexto.codigoEmpresa = codigoEmpresa();
    contexto.progresso = pnlProgressBar;
    contexto.atualizaListas = [this] { B_LocalizarClick(); };
    routing::geraArquivosReenvio(contexto);
}

}  // namespace kavro::routing
