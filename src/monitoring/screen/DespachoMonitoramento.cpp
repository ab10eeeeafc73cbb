// The dispatchers: each action checks the parameters, authenticates, then runs what the
// company's monitoring layout does for it. A refused check or authentication ends the action
// quietly (they report or abort by themselves). The order, vehicle and route flows are written
// once and run against whichever API the layout names; the panel's trip actions run the flow of
// the layout's own service, each on the load list it claims first (ReservaRomaneio.h): while
// another user works on it, nothing is checked, authenticated or sent.
#include "monitoring/ravex/FluxosRavex.h"
#include "monitoring/ravex/ImportacaoRotasRavex.h"
#include "monitoring/pathfind/FluxoViagemPathfind.h"
#include "monitoring/ravex/FluxoViagemRavex.h"
#include "monitoring/trafegus/FluxoViagemTrafegus.h"
#include "monitoring/screen/ReservaRomaneio.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/DataSet.h"

namespace kavro::monitoring {

namespace {

const char* const kRecursoAutenticacaoDespachoMonitoramento = "Authenticate";
// ApisulLog's risk-management service authenticates on its own resource.
const char* const kRecursoApisul = "SMP";

bool layoutConhecido(const QString& layout) {
    return layout == kLayoutPathfind || layout == kLayoutTrafegus || layout == kLayoutRavex || layout == kLayoutApisul;
}

// Validation, then authentication on the usual resource.
bool validaEAutentica(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& AIntegracao) {
    return tela.ValidaParametrizacao(AIdAPI, AIntegracao) && tela.Autenticacao(AIdAPI, kRecursoAutenticacaoDespachoMonitoramento);
}

// The panel's trip actions: ApisulLog is not validated and authenticates on its own resource.
bool preparaAcaoViagem(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& AIntegracao) {
    if (AIntegracao == kLayoutApisul) return tela.Autenticacao(AIdAPI, kRecursoApisul);
    return validaEAutentica(tela, AIdAPI, AIntegracao);
}

// The load list's monitoring status as the validation read it at the action's start (0 when
// it found no load list).
int statusValidado(const TF_IntegracaoMonitoramentoViagens& tela) {
    const platform::DataSet& status = *tela.Q_ValidaStatusRomaneio;
    if (!status.isOpen() || status.isEmpty()) return 0;
    return status.value(0, "status_monitoramento").toInt();
}

}  // namespace

QString TF_IntegracaoMonitoramentoViagens::OperacaoEnviaPedido(double AIdAPI, const QString& AIntegracao) {
    const Execucao execucao(*this);
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) enviaPedidosRavex(*this, AIdAPI);
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoEnviaCarga(double AIdAPI, const QString& AIntegracao) {
    const Execucao execucao(*this);
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) enviaVeiculoRavex(*this, AIdAPI);
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorRetorno(double AIdAPI, const QString& AIntegracao) {
    const Execucao execucao(*this);
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) obterRotas(*this, AIdAPI, "obterRotas");
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaRotas(double AIdAPI, const QString& AIntegracao) {
    const Execucao execucao(*this);
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) cancelaRotasRavex(*this, AIdAPI);
    return {};
}

// No button runs it; it checks and authenticates like the others and does nothing more.
QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaPedidos(double AIdAPI, const QString& AIntegracao) {
    const Execucao execucao(*this);
    validaEAutentica(*this, AIdAPI, AIntegracao);
    return {};
}

// "Envia": only it clears vErro. Outside ApisulLog the authentication runs only while the
// validation left no failure, and a failure left set ends the action before any send.
QString TF_IntegracaoMonitoramentoViagens::OperacaoEnvia(double AIdAPI, const QString& AIntegracao) {
    const ReservaRomaneio reserva(*this);
    if (!reserva.obtida()) return {};
    const Execucao execucao(*this);
    vViagemFaturada = false;
    vErro = false;
    if (AIntegracao != kLayoutApisul) {
        if (!ValidaParametrizacao(AIdAPI, AIntegracao)) return {};
        if (!vErro && !Autenticacao(AIdAPI, kRecursoAutenticacaoDespachoMonitoramento)) return {};
    } else if (!Autenticacao(AIdAPI, kRecursoApisul)) {
        return {};
    }
    if (vErro) return {};
    if (AIntegracao == kLayoutPathfind)
        enviaViagemPathfind(*this, AIdAPI);
    else if (AIntegracao == kLayoutTrafegus)
        enviaViagemTrafegus(*this, AIdAPI);
    else if (AIntegracao == kLayoutRavex)
        enviaViagemRavex(*this, AIdAPI);
    else if (AIntegracao == kLayoutApisul)
        btnApisulEnviaClick();
    return {};
}

// "Resolve" works from the status the validation read at the action's start.
QString TF_IntegracaoMonitoramentoViagens::OperacaoResolve(double AIdAPI, const QString& AIntegracao) {
    const ReservaRomaneio reserva(*this);
    if (!reserva.obtida()) return {};
    const Execucao execucao(*this);
    if (!preparaAcaoViagem(*this, AIdAPI, AIntegracao)) return {};
    if (AIntegracao == kLayoutPathfind)
        resolveViagemPathfind(*this, AIdAPI, statusValidado(*this));
    else if (AIntegracao == kLayoutTrafegus)
        resolveViagemTrafegus(*this, AIdAPI, statusValidado(*this));
    else if (AIntegracao == kLayoutApisul)
        btnApisulBuscaClick();
    else if (AIntegracao == kLayoutRavex)
        // Ravex has nothing to resolve once the checks passed: the action still says so.
        exibirLog(QStringLiteral("Nada a resolver na Ravex: a viagem faturada é enviada pelo botão Envia."),
                  corDestaque());
    return {};
}

// "Cancela": a failure left set by earlier work of the screen skips the authentication, and the
// cancellation then goes out with the authorisation already on the client.
QString TF_IntegracaoMonitoramentoViagens::OperacaoCancela(double AIdAPI, const QString& AIntegracao) {
    const ReservaRomaneio reserva(*this);
    if (!reserva.obtida()) return {};
    const Execucao execucao(*this);
    const bool apisul = AIntegracao == kLayoutApisul;
    if (!apisul && !ValidaParametrizacao(AIdAPI, AIntegracao)) return {};
    if (!vErro && !Autenticacao(AIdAPI, apisul ? kRecursoApisul : kRecursoAutenticacaoDespachoMonitoramento)) return {};
    if (AIntegracao == kLayoutPathfind)
        cancelaViagemPathfind(*this, AIdAPI);
    else if (AIntegracao == kLayoutTrafegus)
        cancelaViagemTrafegus(*this, AIdAPI, statusValidado(*this));
    else if (AIntegracao == kLayoutRavex)
        cancelaViagemRavex(*this, AIdAPI);
    else if (apisul)
        btnApisulCancelaClick();
    return {};
}

}  // namespace kavro::monitoring
