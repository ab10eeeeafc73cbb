/*
 * Carries out the four steps of a Pathfind trip: confirming the loading, asking for the release,
 * reading it and reverting it. Each function describes its call in an Operacao (method, body or
 * address markers, success test, callbacks) and hands it to executaOperacao. On success the
 * callback writes the load list's next monitoring status, 1, 2, 3 or back to 0, and then records
 * the result. That stored status is what the validation and the flow functions read to choose the
 * next step. The callbacks hold the context by reference, so it must outlive the call.
 */
#include "monitoring/pathfind/OperacoesPathfindViagem.h"

#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/pathfind/RespostasPathfind.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/Query.h"

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;

// The route id of the load list: its first order's (0 when that order has none).
QString rotaDoRomaneio(ContextoMonitoramento& contexto) {
    // With no route id the address carries "0" in place of the marker, never an empty path
    // segment.
    const QString rota = textoCampoOuVazio(contexto.Q_Romaneio, QStringLiteral("rota_monitoramento_id"));
    return rota.isEmpty() ? QStringLiteral("0") : rota;
}

// The name must match the template's marker letter for letter, since montaEndereco replaces
// case-sensitively: with route 4711, "/routes/:idRoute" becomes "/routes/4711".
QList<QPair<QString, QString>> marcadoresRota(ContextoMonitoramento& contexto) {
    return {{QStringLiteral(":idRoute"), rotaDoRomaneio(contexto)}};
}

// The address the call will use: the rows of the calls without body log it as their request.
// An unconfigured resource gives an empty address; the template then refuses before any call.
QString enderecoDaChamada(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                          const QList<QPair<QString, QString>>& marcadores) {
    // Built by the same substitution as montaEndereco gives any address, so the route id appears
    // in the log in its encoded form.
    return montaEndereco(leConfiguracao(contexto, AIdAPI, ARecurso).recurso, marcadores);
}

// The status moves by the load list's key only, before the log row: a failure of the row leaves
// it written.
void gravaStatus(ContextoMonitoramento& contexto, int status) {
    // The context keeps the load list's number as a double; the cast binds it as a whole number
    // for the key comparison.
    platform::Query::execute(
        QStringLiteral("UPDATE kavro_ven.romaneio SET status_monitoramento = :status "
                       "WHERE sequencial_romaneio = :sequencial_romaneio"),
        {{QStringLiteral(":status"), status},
         {QStringLiteral(":sequencial_romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio)}});
}

// The shortest number form keeps the key free of decimals: 1234.0 becomes "1234".
QString chaveRomaneio(const ContextoMonitoramento& contexto) { return numeroCurto(contexto.vSequencialRomaneio); }

// The load confirmation's body: one object with the route id and the distinct route points, in
// the query's order, all as texts.
Json corpoCarregamento(ContextoMonitoramento& contexto) {
    // ValidaParametrizacao opens this data set, so the validation has to run before the
    // confirmation. If it is closed or empty, the body is still well formed:
    // [{"idRoute":"","pois":[]}].
    platform::DataSet* pontos = contexto.Q_ValidaRotaMonitoramentoPOI;
    Json carga = Json::object();
    Json pois = Json::array();
    if (pontos->isOpen() && !pontos->isEmpty()) {
        pontos->first();
        // The route id comes from the first row alone, while the loop collects a point from every
        // row: rows (A, 10) and (B, 10) give [{"idRoute":"10","pois":["A","B"]}].
        carga["idRoute"] = textoJson(textoCampo(pontos, QStringLiteral("rota_monitoramento_id")));
        for (; !pontos->eof(); pontos->next())
            pois.push_back(textoJson(textoCampo(pontos, QStringLiteral("rota_monitoramento_poi"))));
        // The loop leaves the cursor at the end; going back to the first row lets a later reader
        // start from the top.
        pontos->first();
    } else {
        carga["idRoute"] = "";
    }
    carga["pois"] = pois;
    // The single object is wrapped in an array, so the body's outermost level is a list.
    return Json::array({carga});
}

}  // namespace

// The result decides whether enviaViagemPathfind goes on to LiberarViagem, so a loading that was
// not confirmed never leads to a release request.
bool ConfirmarCarregamento(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = QStringLiteral("Enviando Carregamento dos Pedidos");
    op.recursoProprio = QStringLiteral("confirmarCarregamento");
    op.metodo = MetodoRest::Post;
    op.corpo = corpoCarregamento(contexto);
    // Serialised once here and captured by value, so the success record holds the text of this
    // body.
    const QString envio = QString::fromStdString(op.corpo.dump());
    // Exactly 200 counts; another 2xx status such as 201 is not taken as a confirmation.
    op.sucesso = [](const RespostaRest& resposta) { return resposta.status == 200; };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        contexto.vStatusCode = resposta.status;
        // Status 1 marks the loading as confirmed with the release still to be asked for. If the
        // release request then fails, "Resolve" finds 1 and repeats only that request.
        gravaStatus(contexto, 1);
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio,
                        QStringLiteral("Carregamento de Pedidos confirmado"),
                        QStringLiteral("Confirmação de Careregamento Concluído"), chaveRomaneio(contexto));
    };
    op.identificadorFalha = QStringLiteral("Confirmação de Careregamento Pendente");
    op.linhaFalha = [](const QString& resposta) {
        return QStringLiteral("Atenção! Falha na Confirmação do Carregamento de Pedidos - ") + resposta +
               QStringLiteral(", verique no console de integração");
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// The call has no body: the route id in the address is all it sends. ARecurso selects the
// configured address, and the send and "Resolve" pass different names for it.
bool LiberarViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = QStringLiteral("Enviando Liberação de Viagem");
    op.recursoProprio = QStringLiteral("liberarViagem");
    op.metodo = MetodoRest::Post;
    op.marcadores = marcadoresRota(contexto);
    const QString endereco = enderecoDaChamada(contexto, AIdAPI, ARecurso, op.marcadores);
    op.textoEnvio = QStringLiteral("Apenas url: ") + endereco;
    // HTTP 202 means accepted but not yet completed, so success here is only a request taken in;
    // the release itself is read later by ConsultarLiberacaoViagem.
    op.sucesso = [](const RespostaRest& resposta) { return resposta.status == 202; };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, endereco](const RespostaRest& resposta) {
        contexto.vStatusCode = resposta.status;
        // Status 2 makes the validation refuse another "Envia" and turns the next "Resolve" into a
        // query instead of a second request.
        gravaStatus(contexto, 2);
        contexto.exibirLog(QStringLiteral("Liberação de Viagem enviada, utilize o botão Resolve para verificar se a "
                                          "Viagem foi Liberada pelo sistema de monitoramento"),
                           corDestaque());
        // The line text is empty because the highlighted message above already tells the user what
        // to do next.
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, endereco, QString(),
                        QStringLiteral("Liberação de Viagem Concluído"), chaveRomaneio(contexto));
    };
    op.identificadorFalha = QStringLiteral("Liberação de Viagem Pendente");
    op.linhaFalha = [](const QString& resposta) {
        return QStringLiteral("Atenção! Falha na Liberação da Viagem - ") + resposta;
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Reads the outcome of a release asked for earlier; resolveViagemPathfind calls it only for status
// 2.
bool ConsultarLiberacaoViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = QStringLiteral("Consultando Liberação de Viagem");
    op.recursoProprio = QStringLiteral("ConsultarLiberacaoViagem");
    op.metodo = MetodoRest::Get;
    op.marcadores = marcadoresRota(contexto);
    const QString endereco = enderecoDaChamada(contexto, AIdAPI, ARecurso, op.marcadores);
    op.textoEnvio = QStringLiteral("Apenas url: ") + endereco;
    // Whatever the HTTP status, the reply's own "status" decides.
    op.sucesso = [](const RespostaRest& resposta) { return statusDaRespostaPathfind(resposta) == QLatin1String("DONE"); };
    // A reply other than "DONE" shows a line and leaves the stored status alone, so the trip stays
    // at 2 and the user can press "Resolve" again later.
    op.aoRecusar = [&contexto](const RespostaRest&) {
        contexto.exibirLog(QStringLiteral("Processo de Liberação Viagem pendente no Pathfind"), corDestaque());
        return true;
    };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, endereco](const RespostaRest& resposta) {
        contexto.vStatusCode = resposta.status;
        // Status 3 closes the release: the validation then refuses "Envia" and "Resolve", and for
        // Pathfind it is the only status that lets "Cancela" through.
        gravaStatus(contexto, 3);
        const QString texto = QStringLiteral("Processo de Liberação de Viagem Concluído");
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, endereco, texto, texto, chaveRomaneio(contexto));
    };
    op.identificadorFalha = QStringLiteral("Processo de Liberação de Viagem Pendente");
    op.linhaFalha = [](const QString& resposta) {
        return QStringLiteral("Atenção! Falha na Liberação da Viagem - ") + resposta;
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// As in the query, the reply's own "status" decides, here "REVERTED", and the HTTP status is only
// recorded or shown.
bool ReverterLiberacaoViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = QStringLiteral("Cancelando Liberação de Viagem");
    op.recursoProprio = QStringLiteral("ReverterLiberacaoViagem");
    op.metodo = MetodoRest::Post;
    op.marcadores = marcadoresRota(contexto);
    const QString endereco = enderecoDaChamada(contexto, AIdAPI, ARecurso, op.marcadores);
    op.textoEnvio = QStringLiteral("Apenas url: ") + endereco;
    op.sucesso = [](const RespostaRest& resposta) { return statusDaRespostaPathfind(resposta) == QLatin1String("REVERTED"); };
    // Not reverted: only a red line reports it, the status stays as it was.
    op.aoRecusar = [&contexto](const RespostaRest& resposta) {
        contexto.exibirLog(QStringLiteral("statuscode: ") + QString::number(resposta.status) +
                               QStringLiteral(" error: ") + mascarado(contexto, resposta.texto),
                           corVermelha());
        return true;
    };
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, endereco](const RespostaRest& resposta) {
        contexto.vStatusCode = resposta.status;
        // Back to 0, the trip counts as not sent: "Envia" is accepted again and "Resolve" is
        // refused, so the cycle can start over from the load confirmation.
        gravaStatus(contexto, 0);
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, endereco, QStringLiteral("Liberação de Viagem Cancelada"),
                        QStringLiteral("Processo de Cancelamento da Liberação de Viagem Concluído"),
                        chaveRomaneio(contexto));
    };
    op.identificadorFalha = QStringLiteral("Processo de Cancelamento da Liberação de Viagem Pendente");
    op.linhaFalha = [](const QString& resposta) {
        return QStringLiteral("Atenção! Falha no Cancelamento da Liberação da Viagem - ") + resposta;
    };
    // A failure returns to the caller instead of aborting the action. cancelaViagemPathfind
    // ignores the result, as no step follows the reversal.
    op.falhaAborta = false;
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

}  // namespace kavro::monitoring
