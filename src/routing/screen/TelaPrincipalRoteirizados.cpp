// The "Roteirizados" page: the imported route plans, their details, undo and stored return file.
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "routing/import/TF_RoteirizadosDetalhes.h"
#include "routing/screen/DesfazerRoteirizacao.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "routing/screen/VisualizarArquivoRetorno.h"

#include <QToolButton>

namespace kavro::routing {

namespace {
QByteArray arquivoDoPlano(const platform::DataSet& retornos) {
    if (!retornos.isOpen() || retornos.eof()) return QByteArray();
    return retornos.field("ARQUIVO").toByteArray();
}
}  // namespace

// The load lists and orders of the plan chosen in the list, with the company's parameters
// deciding what the details show.
void TF_IntegracaoPedidosRoteirizacao::btnDetalhesRotaClick() {
    fechaListasDeOutraEmpresa();
    m_detalhes->dsrRetorno = qryRetorno;
    m_detalhes->Q_Parametros = Q_Parametros;
    platform::dialogs().showModal(*m_detalhes);
}

void TF_IntegracaoPedidosRoteirizacao::btnExcluirRotaClick() {
    fechaListasDeOutraEmpresa();
    if (!qryRetorno->isOpen() || qryRetorno->isEmpty()) return;
    if (!Q_Parametros->isOpen()) abreParametros();  // its last reading failed
    desfazRotaImportada(*qryRetorno, layoutExportacao(), windowTitle(), [this] { abreRetornos(); });
}

void TF_IntegracaoPedidosRoteirizacao::btnVisualizarArqClick() {
    fechaListasDeOutraEmpresa();
    const QByteArray arquivo = arquivoDoPlano(*qryRetorno);
    if (arquivo.isEmpty()) return;
    m_visualizador->abre(arquivo, qryRetorno->field("NOME_ARQUIVO").toString());
}

// Only a plan with a stored file can show it.
void TF_IntegracaoPedidosRoteirizacao::atualizaBotaoArquivoRetorno() {
    btnVisualizarArq->setEnabled(!arquivoDoPlano(*qryRetorno).isEmpty());
}

}  // namespace kavro::routing
