// The dispatchers: each action checks the parameters, authenticates, then runs what the
// company's monitoring layout does for it. A refused check or authentication ends the action
// quietly (they report or abort by themselves). The order, vehicle and route flows are written
// once and run against whichever API the layout names; the trip operations of the panel are not
// in this version and say so.
#include "monitoring/FluxosRavex.h"
#include "monitoring/ImportacaoRotasRavex.h"
#include "monitoring/OperacoesViagem.h"
#include "monitoring/TF_IntegracaoMonitoramentoViagens.h"

namespace kavro::monitoring {

namespace {

const char* const kRecursoAutenticacao = "Authenticate";
// ApisulLog's risk-management service authenticates on its own resource.
const char* const kRecursoApisul = "SMP";

bool layoutConhecido(const QString& layout) {
    return layout == kLayoutPathfind || layout == kLayoutTrafegus || layout == kLayoutRavex || layout == kLayoutApisul;
}

QString nomeLayout(const QString& layout) {
    if (layout == kLayoutPathfind) return "PathFind";
    if (layout == kLayoutTrafegus) return "Trafegus";
    if (layout == kLayoutRavex) return "Ravex";
    return "ApisulLog";
}

// Validation, then authentication on the usual resource.
bool validaEAutentica(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& AIntegracao) {
    return tela.ValidaParametrizacao(AIdAPI, AIntegracao) && tela.Autenticacao(AIdAPI, kRecursoAutenticacao);
}

// The panel's trip actions: ApisulLog is not validated and authenticates on its own resource.
bool preparaAcaoViagem(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& AIntegracao) {
    if (AIntegracao == kLayoutApisul) return tela.Autenticacao(AIdAPI, kRecursoApisul);
    return validaEAutentica(tela, AIdAPI, AIntegracao);
}

[[noreturn]] void viagemIndisponivel(TF_IntegracaoMonitoramentoViagens& tela, const QString& acao,
                                     const QString& AIntegracao) {
    operacaoViagemIndisponivel(tela, acao + " - " + nomeLayout(AIntegracao));
}

}  // namespace

QString TF_IntegracaoMonitoramentoViagens::OperacaoEnviaPedido(double AIdAPI, const QString& AIntegracao) {
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) enviaPedidosRavex(*this, AIdAPI);
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoEnviaCarga(double AIdAPI, const QString& AIntegracao) {
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) enviaVeiculoRavex(*this, AIdAPI);
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorRetorno(double AIdAPI, const QString& AIntegracao) {
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) obterRotas(*this, AIdAPI, "obterRotas");
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaRotas(double AIdAPI, const QString& AIntegracao) {
    if (!validaEAutentica(*this, AIdAPI, AIntegracao)) return {};
    if (layoutConhecido(AIntegracao)) viagemIndisponivel(*this, "Cancelar Rotas", AIntegracao);
    return {};
}

// No button runs it; it checks and authenticates like the others and does nothing more.
QString TF_IntegracaoMonitoramentoViagens::OperacaoRoteirizadorCancelaPedidos(double AIdAPI, const QString& AIntegracao) {
    validaEAutentica(*this, AIdAPI, AIntegracao);
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoEnvia(double AIdAPI, const QString& AIntegracao) {
    if (!preparaAcaoViagem(*this, AIdAPI, AIntegracao)) return {};
    if (AIntegracao == kLayoutApisul)
        btnApisulEnviaClick();
    else if (layoutConhecido(AIntegracao))
        viagemIndisponivel(*this, "Envia", AIntegracao);
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoResolve(double AIdAPI, const QString& AIntegracao) {
    if (!preparaAcaoViagem(*this, AIdAPI, AIntegracao)) return {};
    // Ravex has nothing to resolve once the checks passed.
    if (AIntegracao == kLayoutApisul)
        btnApisulBuscaClick();
    else if (AIntegracao == kLayoutPathfind || AIntegracao == kLayoutTrafegus)
        viagemIndisponivel(*this, "Resolve", AIntegracao);
    return {};
}

QString TF_IntegracaoMonitoramentoViagens::OperacaoCancela(double AIdAPI, const QString& AIntegracao) {
    if (!preparaAcaoViagem(*this, AIdAPI, AIntegracao)) return {};
    if (AIntegracao == kLayoutApisul)
        btnApisulCancelaClick();
    else if (layoutConhecido(AIntegracao))
        viagemIndisponivel(*this, "Cancela", AIntegracao);
    return {};
}

}  // namespace kavro::monitoring
