// "&Processar Retorno": the planner's answer brought back as route plans.
#include "monitoring/screen/EntregaMonitoramento.h"
#include "routing/CodigosLayout.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "routing/import/TF_ImportacaoPathFindRotas.h"
#include "routing/import/TF_ImportacaoRoadnetRotas.h"
#include "routing/import/TF_ImportacaoVisilogRotas.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QComboBox>
#include <QDir>
#include <memory>

namespace kavro::routing {

using platform::ButtonNo;
using platform::ButtonYes;
using platform::MessageKind;

namespace {


bool temRetorno(int layout) { return layout >= kLayoutVisilog && layout <= kLayoutRoadnet; }

// The import screen of the file planner (Pathfind or Roadnet), with what it reads from the
// company's parameters.
std::unique_ptr<TF_InconsistenciasImportacao> criaTelaImportacao(int layout, const platform::DataSet& parametros,
                                                                 QWidget* dono) {
    std::unique_ptr<TF_InconsistenciasImportacao> tela;
    if (layout == kLayoutPathfind)
        tela = std::make_unique<TF_ImportacaoPathFindRotas>(dono);
    else
        tela = std::make_unique<TF_ImportacaoRoadnetRotas>(dono);
    const QVariant despesa = parametros.value(0, "ID_TIPO_DESPESA_PEDAGIO");
    tela->idTipoDespesaPedagio = despesa.isNull() ? 0.0 : despesa.toDouble();
    tela->fretePadrao = parametros.value(0, "FRETE_PADRAO");
    return tela;
}

// The Pathfind monitoring layout serves the companies that follow their trips with Pathfind.
bool usaLayoutMonitoramento(const platform::DataSet& parametros) {
    return parametros.value(0, "UTILIZA_MONITORAMENTO_VIAGEM").toInt() == 1 &&
           parametros.value(0, "LAYOUT_INTEGRACAO").toString() == "P";
}

double importaArquivo(TF_InconsistenciasImportacao& tela, const platform::DataSet& parametros,
                      const QString& caminho, int codigoEmpresa) {
    auto* pathfind = qobject_cast<TF_ImportacaoPathFindRotas*>(&tela);
    if (pathfind && usaLayoutMonitoramento(parametros)) return pathfind->processaRetorno14_6(caminho, codigoEmpresa);
    return tela.processaRetorno(caminho, codigoEmpresa);
}

// The planner's answers usually sit beside the files sent to it: the chooser starts in the
// company's export folder when it exists.
QString pastaInicial(const platform::DataSet& parametros) {
    const QString pasta = parametros.value(0, "CAMINHO_GRAVACAO_ARQUIVO_EXP").toString().trimmed();
    return !pasta.isEmpty() && QDir(pasta).exists() ? pasta : QString();
}

}  // namespace

// The Ravex routes are imported by the trip-monitoring screen, which logs each route; the route
// plans are read again once the user closed its log.
void TF_IntegracaoPedidosRoteirizacao::importaRotasRavex(int codigoEmpresa) {
    monitoring::EntregaMonitoramento entrega;
    entrega.dono = this;
    entrega.codigoEmpresa = codigoEmpresa;
    entrega.parametrosRoteirizacao = Q_Parametros;
    entrega.qryVeiculos = qryVeiculos;
    monitoring::executaNaTelaMonitoramento(
        entrega, [](monitoring::TF_IntegracaoMonitoramentoViagens& tela) { tela.btnProcessaRetornoClick(); });
    abreRetornos();
}

// Visilog's routes come from its route service. The import screen is released when the block
// ends, also when the service or the import throws (the error then reaches the exception dialog
// and the route plans are not searched again).
void TF_IntegracaoPedidosRoteirizacao::importaRotasVisilog(int codigoEmpresa) {
    {
        const auto tela = std::make_unique<TF_ImportacaoVisilogRotas>(this);
        tela->codigoEmpresa = codigoEmpresa;
        tela->fretePadrao = Q_Parametros->value(0, "FRETE_PADRAO");
        const QString resposta = consultaRotasVisilog();
        // Only the empty list written without a blank is "no routes"; anything else is imported.
        if (resposta == QLatin1String("[]")) {
            platform::ShowMessage(MessageKind::Warning, QString::fromUtf8("Não foi Encontrada rotas Ativas nesse Período!"));
            return;
        }
        if (tela->processaRetorno(resposta) == 0) platform::dialogs().showModal(*tela);
    }
    abreRetornos();
}

void TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick() {
    if (platform::ShowMessage(MessageKind::Confirmation, "Deseja Confirmar o Processo de Retorno?",
                              ButtonYes | ButtonNo) != ButtonYes)
        return;
    // The planner is the chosen company's; without a company there is none to read, so the user
    // is asked to choose one (a chosen company whose planner has no return ends silently).
    const int empresa = codigoEmpresa();
    if (empresa == 0) {
        platform::ShowMessage(MessageKind::Information,
                              QString::fromUtf8("Atenção! Selecione a empresa que deseja fazer a importação."));
        if (cmbEmpresa->isEnabled() && cmbEmpresa->isVisible()) cmbEmpresa->setFocus();
        return;
    }
    if (!Q_Parametros->isOpen()) abreParametros();  // its last reading failed
    const int layout = layoutExportacao();
    if (!temRetorno(layout)) return;
    if (layout == kLayoutVisilog) {
        importaRotasVisilog(empresa);
        return;
    }
    if (layout == kLayoutRavex) {
        importaRotasRavex(empresa);
        return;
    }

    const QString caminho = platform::dialogs().openFileName("Abrir", "Arquivos de Texto (*.txt)|*.TXT",
                                                                  pastaInicial(*Q_Parametros));
    if (caminho.isEmpty()) return;
    {
        // Released when this block ends, also when the import throws (the error then reaches
        // the exception dialog and the route plans are not searched again).
        const std::unique_ptr<TF_InconsistenciasImportacao> tela = criaTelaImportacao(layout, *Q_Parametros, this);
        if (importaArquivo(*tela, *Q_Parametros, caminho, empresa) == 0) platform::dialogs().showModal(*tela);
    }
    abreRetornos();
}

}  // namespace kavro::routing
