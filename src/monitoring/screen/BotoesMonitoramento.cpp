// The operation panel's buttons: each names its action, runs its dispatcher and, when the action
// failed, writes the failure's line and pending integration-log row. The failure stops here:
// the screen stays open and whoever pressed the button (or called the handler) goes on.
#include "monitoring/apisul/OperacoesApisulViagem.h"
#include "monitoring/screen/ReservaRomaneio.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/TextoResposta.h"

#include <QWidget>

namespace kavro::monitoring {

namespace {

// "Envia" and "Envia Carga" tell the user what to check from the status of the last reply;
// an abort whose reason is already on the screen gives no text.
QString textoPorStatus(int status, const std::exception_ptr& falha, bool mapeia404) {
    if ((mapeia404 && status == 404) || status == 400) return "Falha de Comunicação, verifique a URL no Cadastro de API";
    if (status == 403) return "Falha de Comunicação, verifique as regras de Acesso a Internet";
    if (status == 401) return "Acesso não Autorizado, verifique as Credenciais no Cadastro de API";
    const QString mensagem = textoDaFalha(falha);
    if (mensagem.compare(QString::fromLatin1(kTextoAbortoSilencioso), Qt::CaseInsensitive) == 0) return {};
    return mensagem;
}

// A database error shows its message without the statement or the piece of it the server quotes:
// no SQL on a screen line, nor in the row made from it.
std::exception_ptr falhaParaTela(const std::exception_ptr& falha) {
    try {
        std::rethrow_exception(falha);
    } catch (const DbError& e) {
        return std::make_exception_ptr(AppError(platform::mensagemSemComando(e.message())));
    } catch (...) {
    }
    return falha;
}

// Counts an action as running for as long as it lives, so the screen refuses to close, and
// keeps the operation panel disabled meanwhile, so the user sees that a second press cannot
// start another action while the first one waits for its replies (the buttons' connection drops
// such a press, also one still queued when the action ends).
class AcaoEmAndamento {
public:
    AcaoEmAndamento(int& acoes, QWidget* painel) : m_acoes(acoes), m_painel(painel) {
        if (m_acoes++ == 0) m_painel->setEnabled(false);
    }
    ~AcaoEmAndamento() {
        if (--m_acoes == 0) m_painel->setEnabled(true);
    }
    AcaoEmAndamento(const AcaoEmAndamento&) = delete;
    AcaoEmAndamento& operator=(const AcaoEmAndamento&) = delete;

private:
    int& m_acoes;
    QWidget* m_painel;
};

// An ApisulLog button's action: the panel disabled while it runs, on its load list's claim
// (refused, it sends nothing).
void executaAcaoApisul(TF_IntegracaoMonitoramentoViagens& tela, int& acoes,
                       void (*acao)(ContextoMonitoramento&)) {
    AcaoEmAndamento guarda(acoes, tela.pnlOperacoes);
    const ReservaRomaneio reserva(tela);
    if (reserva.obtida()) acao(tela);
}

}  // namespace

void TF_IntegracaoMonitoramentoViagens::executaAcao(const QString& acao, const std::function<void()>& despacho,
                                                    const std::function<QString(const std::exception_ptr&)>& textoFalha,
                                                    bool linhaVermelha, bool recursoDosCampos) {
    AcaoEmAndamento guarda(m_acoes, pnlOperacoes);
    actionButton = acao;
    vRecurso.clear();
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    // The reply of the call that failed, when the operation kept one: the pending row carries it,
    // so the console shows what the service answered rather than how the action ended.
    QString retornoDaChamada;
    try {
        despacho();
        return;
    } catch (...) {
        retornoDaChamada = vJsonRetorno;
        vJsonRetorno = textoFalha(falhaParaTela(std::current_exception()));
    }
    // An abort whose reason is already on the screen adds no line: never an empty one.
    if (!vJsonRetorno.isEmpty()) exibirLog(vJsonRetorno, linhaVermelha ? corVermelha() : corPreta());
    if (!retornoDaChamada.isEmpty()) vJsonRetorno = retornoDaChamada;
    // The resource the failure belongs to: the one the operation named, or the one looked up last.
    const QString recurso = recursoDosCampos
                                ? vRecurso
                                : (Q_ParametrosIntegracao->isOpen() && !Q_ParametrosIntegracao->eof()
                                       ? Q_ParametrosIntegracao->field("nome_recurso").toString()
                                       : QString());
    try {
        GravaLogIntegracao(recurso, Inclusao, vIdentificador, vJsonRetorno, vJsonEnvio, numeroCurto(vSequencialRomaneio),
                           vStatusCode, vIdApi, true);
    } catch (...) {
        // A failure nobody can find later would read as done: say so and let the error go on.
        exibirLog("Não foi possível gravar o log de integração da falha: " + textoDaFalha(falhaParaTela(std::current_exception())),
                  corVermelha());
        throw;
    }
}

void TF_IntegracaoMonitoramentoViagens::btn_EnviaClick() {
    executaAcao(
        "Envia", [this] { OperacaoEnvia(vIdApi, layoutIntegracao()); },
        [this](const std::exception_ptr& f) { return textoPorStatus(vStatusUltimaResposta, f, true); }, true, true);
}

void TF_IntegracaoMonitoramentoViagens::btnCorrigeClick() {
    executaAcao("Resolve", [this] { OperacaoResolve(vIdApi, layoutIntegracao()); }, textoDaFalha, false, false);
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaClick() {
    const int resposta = platform::dialogs().message(platform::MessageKind::Confirmation,
                                                     "Atenção! Confirma o cancelamento?!",
                                                     platform::ButtonYes | platform::ButtonNo);
    if (resposta != platform::ButtonYes) return;
    executaAcao("Cancela", [this] { OperacaoCancela(vIdApi, layoutIntegracao()); }, textoDaFalha, false, false);
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick() {
    executaAcao(
        "Envia Carga", [this] { OperacaoEnviaCarga(vIdApi, layoutIntegracao()); },
        [this](const std::exception_ptr& f) { return textoPorStatus(vStatusUltimaResposta, f, false); }, true, false);
}

void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick() {
    executaAcao("Processa Retorno", [this] { OperacaoRoteirizadorRetorno(vIdApi, layoutIntegracao()); },
                textoDaFalha, false, false);
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaRotaClick() {
    executaAcao("Cancela Rota", [this] { OperacaoRoteirizadorCancelaRotas(vIdApi, layoutIntegracao()); },
                textoDaFalha, false, false);
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick() {
    executaAcao("Envia Pedido", [this] { OperacaoEnviaPedido(vIdApi, layoutIntegracao()); }, textoDaFalha, false,
                false);
}

// The ApisulLog buttons run the risk-management request's handlers on the load list they claim;
// "Envia", "Resolve" and "Cancela" press them for an ApisulLog company, inside their own claim
// of the same load list on the same session, which is granted again.
void TF_IntegracaoMonitoramentoViagens::btnApisulEnviaClick() {
    executaAcaoApisul(*this, m_acoes, enviaApisul);
}

void TF_IntegracaoMonitoramentoViagens::btnApisulCancelaClick() {
    executaAcaoApisul(*this, m_acoes, cancelaApisul);
}

void TF_IntegracaoMonitoramentoViagens::btnApisulBuscaClick() {
    executaAcaoApisul(*this, m_acoes, buscaApisul);
}

}  // namespace kavro::monitoring
