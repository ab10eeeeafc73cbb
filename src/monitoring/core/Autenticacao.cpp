#include "monitoring/core/Autenticacao.h"

#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/RequisicaoRest.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/TextoResposta.h"

namespace kavro::monitoring {

namespace {

constexpr const char* kRecursoAutenticacao = "Authenticate";
constexpr const char* kMascaraUuid = "***";

constexpr const char* kSqlValidaToken = (
    "SELECT a.nome AS integracao, upper(r.nome_recurso) AS nome_recurso, trim(a.token) AS token, "
    "r.ponteiro_integracao AS ponteiro, CAST(NULL AS text) AS validade_token, r.frequencia "
    "FROM kavro_mat.integracao_api a "
    "JOIN kavro_mat.integracao_recurso r ON r.id_integracao_api = a.id_integracao_api "
    "WHERE a.id_integracao_api = :id_integracao_api AND upper(r.nome_recurso) = upper(:nome_recurso)");

// One token request: what is sent, what is kept for the log, and the reply key of the token.
struct PedidoToken {
    platform::HttpRequest http;
    QString textoEnvio;
    const char* chave;
};

PedidoToken pedidoToken(const QString& layout, const ConfiguracaoRecurso& c) {
    PedidoToken p;
    p.http.method = platform::HttpMethod::Post;
    p.http.url = QUrl(c.recurso);
    p.http.timeoutMs = tempoLimiteMs();
    if (layout == kLayoutRavex) {
        // Resource-owner password grant: the parameters travel form-encoded, outside the kept text.
        p.http.contentType = "application/x-www-form-urlencoded";
        p.http.body = ("password=" + platform::encodeUrlComponent(c.senha) + "&username=" +
                       platform::encodeUrlComponent(c.usuario) + "&grant_type=password")
                          .toUtf8();
        p.textoEnvio = QStringLiteral("{}");
        p.chave = "access_token";
        return p;
    }
    nlohmann::ordered_json corpo;
    corpo["operationCode"] = c.operador.toStdString();
    corpo["userCode"] = c.usuario.toStdString();
    corpo["uuid"] = c.senha.toStdString();
    p.http.contentType = "application/json";
    p.http.body = QByteArray::fromStdString(corpo.dump());
    corpo["uuid"] = kMascaraUuid;
    p.textoEnvio = QString::fromStdString(corpo.dump());
    p.chave = "token";
    return p;
}

// The token of a reply: the key's string value (the status plays no part).
QString tokenDaResposta(const RespostaRest& resposta, const char* chave) {
    if (!resposta.lida || !resposta.objeto) throw AppError(QStringLiteral("Resposta sem token"));
    const auto it = resposta.objeto->find(chave);
    if (it == resposta.objeto->end() || !it->is_string() || it->get<std::string>().empty())
        throw AppError(QStringLiteral("Resposta sem token"));
    const QString token = QString::fromStdString(it->get<std::string>());
    // A token that would break the header it travels in is none.
    if (platform::temControle(token) || token.trimmed() != token) throw AppError(QStringLiteral("Resposta sem token"));
    return token;
}

void usaPortador(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso, bool reutilizado) {
    contexto.autorizacao = AutorizacaoCliente{};
    contexto.autorizacao.tipo = AutorizacaoCliente::Tipo::Portador;
    contexto.autorizacao.reutilizado = reutilizado;
    contexto.autorizacao.idApi = AIdAPI;
    contexto.autorizacao.recurso = ARecurso;
}

// Requests a new token, stores it and logs the call; on failure reports it (red line, vErro, a
// failure row that leaves the pointer where it was). True when a token was obtained.
bool solicitaToken(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                   const ConfiguracaoRecurso& c, const QString& layout) {
    const PedidoToken pedido = pedidoToken(layout, c);
    const QStringList segredos{c.senha, c.token, contexto.accessToken};
    const QString chave = numeroCurto(contexto.vSequencialRomaneio);
    RespostaRest resposta;
    try {
        resposta = respostaDe(contexto.restClient().send(pedido.http));
        contexto.vStatusUltimaResposta = resposta.status;
        const QString token = tokenDaResposta(resposta, pedido.chave);
        platform::Query::execute("UPDATE kavro_mat.integracao_api SET token = :token WHERE id_integracao_api = :id",
                                 {{":token", token}, {":id", c.idIntegracaoApi}});
        // The row changed: the log row below reads it again.
        contexto.esqueceConfiguracaoLida();
        contexto.accessToken = token;
        contexto.GravaLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização Token"),
                                    mascaraSegredos(resposta.texto, segredos + QStringList{token}), pedido.textoEnvio,
                                    chave, resposta.status, AIdAPI);
        return true;
    } catch (const std::exception&) {
    }
    // What came back, or what stopped the call: the red line is never "Erro ao executar " alone.
    const QString retorno = mascaraSegredos(textoDaResposta(resposta), segredos);
    contexto.vStatusCode = resposta.lida ? resposta.status : 0;
    contexto.vRecurso = QString::fromLatin1(kRecursoAutenticacao);
    contexto.vJsonEnvio = pedido.textoEnvio;
    contexto.vJsonRetorno = retorno;
    contexto.vIdentificador = QStringLiteral("Validação Token Pendente");
    contexto.vErro = true;
    contexto.exibirLog("Erro ao executar " + retorno, corVermelha());
    contexto.GravaLogIntegracao(ARecurso, Inclusao, QStringLiteral("Atualização Token Falha"), retorno,
                                pedido.textoEnvio, chave, 999, AIdAPI, true);
    return false;
}

// The stored token while it is young enough: the local time is not later than the resource's
// pointer plus the validity. A token with no readable pointer has no known age: expired.
QString tokenValido(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    platform::DataSet& q = *contexto.Q_ValidaToken;
    q.close();
    q.setSql(QString::fromLatin1(kSqlValidaToken));
    q.setParam(":id_integracao_api", static_cast<qint64>(AIdAPI));
    q.setParam(":nome_recurso", ARecurso);
    q.open();
    if (!q.first()) return {};
    const QString token = q.field("token").toString();
    const auto ponteiro = lePonteiro(q.field("ponteiro").toString());
    if (!ponteiro) return {};
    const QDateTime validade = ponteiro->addSecs(kValidadeTokenMinutos * 60);
    q.setField("validade_token", validade.toString("dd/MM/yyyy HH:mm:ss"));
    if (token.isEmpty() || platform::dialogs().localNow() > validade) return {};
    return token;
}

}  // namespace

bool ContextoMonitoramento::Autenticacao(double AIdAPI, const QString& ARecurso) {
    exibirLog(QStringLiteral("Executando Autenticação"), corPreta());
    const ConfiguracaoRecurso c = leConfiguracao(*this, AIdAPI, ARecurso);
    if (credenciaisFaltam(c)) {
        reportaFaltaCredenciais(*this, QString::fromLatin1(kRecursoAutenticacao));
        vErro = true;
    }
    if (recursoDifere(c, ARecurso)) {
        reportaRecursoDiferente(*this, QString::fromLatin1(kRecursoAutenticacao), AIdAPI, ARecurso);
        vErro = true;
    }
    if (vErro) Abort();
    const QString layout = layoutIntegracao();
    if (layout == kLayoutTrafegus) {
        autorizacao = AutorizacaoCliente{};
        autorizacao.tipo = AutorizacaoCliente::Tipo::Basica;
        autorizacao.usuario = c.usuario;
        autorizacao.senha = c.senha;
        return true;
    }
    if (layout != kLayoutPathfind && layout != kLayoutRavex) return true;
    const QString guardado = tokenValido(*this, AIdAPI, ARecurso);
    if (!guardado.isEmpty()) {
        accessToken = guardado;
        usaPortador(*this, AIdAPI, ARecurso, true);
        return true;
    }
    const bool obtido = solicitaToken(*this, AIdAPI, ARecurso, c, layout);
    usaPortador(*this, AIdAPI, ARecurso, false);
    return obtido;
}

bool renovaToken(ContextoMonitoramento& contexto) {
    const double idApi = contexto.autorizacao.idApi;
    const QString recurso = contexto.autorizacao.recurso;
    // A private look-up: the context's configuration stays on the resource of the refused call.
    platform::DataSet dados;
    const ConfiguracaoRecurso c = leConfiguracaoEm(dados, idApi, recurso);
    const bool obtido = solicitaToken(contexto, idApi, recurso, c, contexto.layoutIntegracao());
    usaPortador(contexto, idApi, recurso, false);
    return obtido;
}

}  // namespace kavro::monitoring
