/*
 * Runs a REST call from its configuration to its log row, with what differs between services
 * supplied as data and callbacks in an Operacao. executaOperacao obtains the checked
 * configuration, builds the address and hands over to chamada, which sends the request and judges
 * the reply. Exceptions caught from chamada lead to falha, which ends in the silent abort or in a
 * pending row and false. The context carries the failure fields between these steps, so they have
 * to be set before gravaFalhaPendente reads them.
 */
#include "monitoring/core/OperacaoRest.h"

#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/RequisicaoRest.h"
#include "monitoring/core/ValoresJson.h"
#include "monitoring/core/JsonCampos.h"
#include "platform/Errors.h"
#include "platform/TextoResposta.h"

namespace kavro::monitoring {

namespace {

// Ends the protected block of a call: the failure path takes over.
struct FalhaChamada {};

// A reply the runner fails whatever the operation: none read, a server error, JSON but no object.
void exigeRespostaUtil(const RespostaRest& resposta) {
    if (!resposta.lida || resposta.status >= 500 || jsonSemObjeto(resposta)) throw FalhaChamada();
}

// The operation's own body is ignored for a GET, both in the request and in the default log text.
QByteArray corpoDe(const Operacao& operacao) {
    if (operacao.metodo == MetodoRest::Get) return QByteArrayLiteral("{}");
    return QByteArray::fromStdString(operacao.corpo.dump());
}

// Runs the request, the success test and the operation's own success or refusal.
bool chamada(ContextoMonitoramento& contexto, const Operacao& operacao, const QString& endereco,
             RespostaRest& resposta) {
    // Stored through the reference before any test can throw, so falha still sees the status and
    // text of a rejected reply.
    resposta = enviaRequisicao(contexto, operacao.metodo, endereco, corpoDe(operacao), operacao.cabecalhos);
    exigeRespostaUtil(resposta);
    const bool aceita = operacao.sucesso ? operacao.sucesso(resposta) : sucessoRavex(contexto, resposta);
    if (!aceita) {
        // With NaoEncontrado, for example, a 404 reaches aoRecusar, while a 400 throws and is
        // reported as a failure.
        if (!operacao.aoRecusar) throw FalhaChamada();
        if (operacao.recusa == Operacao::Recusa::DoServico && !recusaDoServico(resposta)) throw FalhaChamada();
        if (operacao.recusa == Operacao::Recusa::NaoEncontrado && !naoEncontrado(resposta)) throw FalhaChamada();
        return operacao.aoRecusar(resposta);
    }
    if (operacao.aoConcluir) operacao.aoConcluir(resposta);
    return true;
}

// The failure's fields and red line; the pending row too when no handler will write it.
bool falha(ContextoMonitoramento& contexto, double AIdAPI, const Operacao& operacao, const QString& envio,
           const RespostaRest& resposta) {
    // Never an empty line: without a body the line says what happened instead.
    const QString retorno = mascarado(contexto, textoDaResposta(resposta));
    // A call that ended without a reply is recorded with status 0. These fields are set before the
    // abort below, which leaves the function at once.
    contexto.vStatusCode = resposta.lida ? resposta.status : 0;
    contexto.vRecurso = operacao.recursoProprio;
    contexto.vJsonEnvio = mascarado(contexto, envio);
    contexto.vJsonRetorno = retorno;
    contexto.vIdentificador = operacao.identificadorFalha;
    contexto.exibirLog(operacao.linhaFalha ? operacao.linhaFalha(retorno) : retorno, corVermelha());
    if (operacao.falhaAborta) Abort();
    gravaFalhaPendente(contexto, AIdAPI);
    return false;
}

}  // namespace

// Takes the row's texts and status from the context, so the caller sets vRecurso, vIdentificador,
// vJsonEnvio, vJsonRetorno and vStatusCode first.
void gravaFalhaPendente(ContextoMonitoramento& contexto, double AIdAPI) {
    contexto.GravaLogIntegracao(contexto.vRecurso, Inclusao, contexto.vIdentificador, contexto.vJsonRetorno,
                                contexto.vJsonEnvio, numeroCurto(contexto.vSequencialRomaneio), contexto.vStatusCode,
                                AIdAPI, true);
}

bool executaOperacao(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                     const Operacao& operacao) {
    if (!operacao.linhaProgresso.isEmpty()) contexto.exibirLog(operacao.linhaProgresso, corPreta());
    // Read before the checks, because a check that only reports sets vErro itself; this keeps the
    // state left by earlier operations.
    const bool erroAnterior = contexto.vErro;
    const auto configuracao =
        configuracaoVerificada(contexto, AIdAPI, ARecurso, operacao.recursoProprio, operacao.verificacoesAbortam);
    if (!configuracao) {
        // No request was sent, so a reply text left from an earlier call must not end up in this
        // row.
        contexto.vJsonRetorno.clear();
        if (!operacao.falhaAborta) gravaFalhaPendente(contexto, AIdAPI);
        return false;
    }
    // The look-ups that only report send nothing once a failure was reported.
    if (!operacao.verificacoesAbortam && erroAnterior) return false;
    const QString endereco =
        montaEndereco(configuracao->recurso, operacao.marcadores, operacao.anexo, operacao.consulta);
    const QString envio = operacao.textoEnvio.value_or(QString::fromUtf8(corpoDe(operacao)));
    // Outside the try block: an exception here goes straight to the caller, without the red line
    // or pending row of falha.
    if (operacao.antesDoEnvio) operacao.antesDoEnvio();
    RespostaRest resposta;
    try {
        // An exception thrown by aoConcluir is also caught below, so a call answered with 200 can
        // still end in falha, with that 200 as its status. The handlers are empty because falha
        // does the reporting from resposta; a silent abort caught here is raised again only when
        // falhaAborta is set.
        return chamada(contexto, operacao, endereco, resposta);
    } catch (const SilentAbort&) {
    } catch (const FalhaChamada&) {
    } catch (const std::exception&) {
    }
    return falha(contexto, AIdAPI, operacao, envio, resposta);
}

void registraSucesso(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                     const RespostaRest& resposta, const QString& textoEnvio, const QString& linhaVerde,
                     const QString& identificador, const QString& chave) {
    contexto.vStatusCode = resposta.status;
    if (!linhaVerde.isEmpty()) contexto.exibirLog(linhaVerde, corVerde());
    contexto.GravaLogIntegracao(ARecurso, Inclusao, identificador, mascarado(contexto, resposta.texto),
                                mascarado(contexto, textoEnvio), chave, resposta.status, AIdAPI);
}

bool sucessoRavex(ContextoMonitoramento& contexto, const RespostaRest& resposta) {
    // A 201 whose "success" is "true" does not pass, and recusaDoServico does not match it either,
    // so under DoServico it is a failure.
    return resposta.status == 200 && contexto.getCamposJsonString(resposta.texto, QStringLiteral("success")) == "true";
}

bool recusaDoServico(const RespostaRest& resposta) {
    return resposta.lida && resposta.status < 500 && resposta.objeto &&
           getCamposJsonString(resposta.texto, QStringLiteral("success")) == QLatin1String("false");
}

bool naoEncontrado(const RespostaRest& resposta) {
    // A 404 counts whatever its body holds. A 400 with "success" false is a refusal by the service
    // but not a "not found".
    return (resposta.lida && resposta.status == 404) || (resposta.status == 200 && recusaDoServico(resposta));
}

QString textoDaResposta(const RespostaRest& resposta) {
    if (!resposta.lida)
        return resposta.erroRede.isEmpty() ? QStringLiteral("Falha de comunicação: nenhuma resposta foi lida.")
                                           : resposta.erroRede;
    return platform::textoOuRespostaVazia(resposta.texto);
}

// Statuses such as 302 or 500 return without an exception, and a 4xx without its own case, such as
// 429, gets the general message.
void VerificaStatusHTTP(int status) {
    if (status < 400 || status > 499) return;
    switch (status) {
    case 400:
    case 404: throw AppError(QStringLiteral("Falha de Comunicação, verifique a URL no Cadastro de API"));
    case 401: throw AppError(QStringLiteral("Acesso não Autorizado, verifique as Credenciais no Cadastro de API"));
    case 403: throw AppError(QStringLiteral("Falha de Comunicação, verifique as regras de Acesso a Internet"));
    default: throw AppError(QStringLiteral("Falha de Comunicação"));
    }
}

}  // namespace kavro::monitoring
