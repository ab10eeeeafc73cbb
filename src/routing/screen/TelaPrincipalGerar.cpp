// "&Gerar" (or "Enviar" for the Ravex planner): hands the ticked orders to the company's planner.
#include "monitoring/screen/EntregaMonitoramento.h"
#include "routing/CodigosLayout.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "routing/registry/ConsultaCadastroClientes.h"
#include "routing/export/ExportacaoPedidos.h"
#include "routing/export/IntegracaoPedidos.h"
#include "routing/screen/PainelProgresso.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QTabWidget>

namespace kavro::routing {

namespace {

// The pending grid does not repaint while an action works on its list.
class GradeCongelada {
public:
    explicit GradeCongelada(QWidget* grade) : m_grade(grade) { m_grade->setUpdatesEnabled(false); }
    ~GradeCongelada() { m_grade->setUpdatesEnabled(true); }

private:
    QWidget* m_grade;
};
}  // namespace

// The planner is the one of the company chosen now, whatever the button reads.
void TF_IntegracaoPedidosRoteirizacao::B_GerarClick() {
    // Only rows of the company chosen now are registry-checked, exported or handed over.
    fechaListasDeOutraEmpresa();
    // Parameters whose last reading failed (the connection was lost) are read now: only a
    // company without its row is told it has none.
    if (!Q_Parametros->isOpen()) abreParametros();
    pnlProgressBar->mostra();
    GradeCongelada congelada(cxGridPendentes);
    try {
        if (layoutExportacao() == kLayoutRavex) {
            if (carregaPedidosSelecionados(*Q_Pedidos, cxGridPendentes->shownRows()) == 0) {
                platform::ShowMessage(platform::MessageKind::Warning,
                                      "É necessário selecionar ao menos um pedido. Por favor verifique.");
                pnlProgressBar->oculta();
                return;
            }
            enviaPedidosRavex();
            return;
        }
        if (pgPedidos->currentWidget() == tabPedidoPendente) geraPendentes();
        if (pgPedidos->currentWidget() == tabPedidoEnviado) geraArquivosReenvio();
        pnlProgressBar->oculta();
    } catch (...) {
        pnlProgressBar->oculta();
        throw;
    }
}

// Registry check, export, and the lists searched again (once, also when the export has
// already refreshed them after recording the orders).
void TF_IntegracaoPedidosRoteirizacao::geraPendentes() {
    const QVector<int> linhas = cxGridPendentes->shownRows();
    gerenciaConsultaClienteSefaz(*Q_Pedidos, linhas, this);
    bool pesquisou = false;
    ContextoExportacao contexto;
    contexto.pedidos = Q_Pedidos;
    contexto.linhasGrade = linhas;
    contexto.parametros = Q_Parametros;
    contexto.codigoEmpresa = codigoEmpresa();
    contexto.progresso = pnlProgressBar;
    contexto.atualizaListas = [this, &pesquisou] {
        pesquisou = true;
        B_LocalizarClick();
    };
    geraArquivosRemessa(contexto);
    if (!pesquisou) B_LocalizarClick();
}

// The Ravex planner is served by the trip-monitoring screen, which sends the orders of key
// list 1 and logs each call; the lists are searched again once the user closed its log (not
// after an error, which goes on to the exception dialog).
void TF_IntegracaoPedidosRoteirizacao::enviaPedidosRavex() {
    monitoring::EntregaMonitoramento entrega;
    entrega.dono = this;
    entrega.codigoEmpresa = codigoEmpresa();
    if (!Q_Pedidos->eof()) entrega.sequencialPedido = Q_Pedidos->field("SEQUENCIAL_PEDIDO").toDouble();
    entrega.parametrosRoteirizacao = Q_Parametros;
    entrega.qryVeiculos = qryVeiculos;
    monitoring::executaNaTelaMonitoramento(
        entrega, [](monitoring::TF_IntegracaoMonitoramentoViagens& tela) { tela.btnEnviaPedidosClick(); });
    B_LocalizarClick();
}

}  // namespace kavro::routing
