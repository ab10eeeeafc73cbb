/*
 * Sends one REST request with the context's credentials and turns the client's reply into the
 * status, text and object that the operations read. enviaRequisicao builds the request, envia adds
 * the credentials and time-out, and respostaDe converts what comes back; montaEndereco fills in an
 * address template. The time-out set by defineTempoLimiteMs is shared by the whole process and
 * read again at each send.
 */
#include "monitoring/core/RequisicaoRest.h"

#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ObjetoResposta.h"
#include "platform/TextoResposta.h"
#include "services/ServiceSettings.h"

#include <algorithm>
#include <atomic>

namespace kavro::monitoring {

namespace {

// A time-out a test set (0: none, the installation's setting rules).
std::atomic<int> g_tempoLimiteDefinidoMs{0};

platform::HttpMethod metodoHttp(MetodoRest metodo) {
    switch (metodo) {
    case MetodoRest::Get: return platform::HttpMethod::Get;
    case MetodoRest::Post: return platform::HttpMethod::Post;
    case MetodoRest::Put: return platform::HttpMethod::Put;
    }
    // Reached only by a value outside the enumeration.
    return platform::HttpMethod::Get;
}

// The request is taken by value, so the credentials go on a copy: the repeat in enviaRequisicao
// starts from a clean request and picks up the renewed accessToken.
RespostaRest envia(ContextoMonitoramento& contexto, platform::HttpRequest pedido) {
    const AutorizacaoCliente& a = contexto.autorizacao;
    if (a.tipo == AutorizacaoCliente::Tipo::Basica) {
        pedido.basicUser = a.usuario;
        pedido.basicPassword = a.senha;
    } else if (a.tipo == AutorizacaoCliente::Tipo::Portador) {
        pedido.bearerToken = contexto.accessToken;
    }
    pedido.timeoutMs = tempoLimiteMs();
    return respostaDe(contexto.restClient().send(pedido));
}

}  // namespace

int tempoLimiteMs() {
    const int definido = g_tempoLimiteDefinidoMs;
    return definido > 0 ? definido : services::webServiceTimeoutMs();
}
// A negative value is stored as 0, so -5 brings back the installation's setting.
void defineTempoLimiteMs(int ms) { g_tempoLimiteDefinidoMs = std::max(ms, 0); }

RespostaRest respostaDe(const platform::HttpReply& reply) {
    RespostaRest r;
    r.lida = reply.ok();
    if (!r.lida) {
        r.erroRede = reply.errorText;
        return r;
    }
    r.status = reply.status;
    // Control characters (NUL above all) are neither stored nor shown as they came.
    r.texto = platform::limpaControles(QString::fromUtf8(reply.body));
    // Parsed from the raw bytes, not from the cleaned text.
    r.objeto = objetoDaResposta(reply.body);
    return r;
}

bool jsonSemObjeto(const RespostaRest& resposta) {
    if (resposta.objeto) return false;
    const QByteArray texto = resposta.texto.toUtf8();
    // Nested past any real reply: unusable, like JSON of another kind.
    if (!profundidadeAceita(texto)) return true;
    // With exceptions off, bad JSON gives a discarded value instead of a throw: "[1,2]" returns
    // true, an empty text false.
    const auto json = nlohmann::ordered_json::parse(texto.constData(), texto.constData() + texto.size(), nullptr, false);
    return !json.is_discarded();
}

RespostaRest enviaRequisicao(ContextoMonitoramento& contexto, MetodoRest metodo, const QString& endereco,
                             const QByteArray& corpo, const QList<QPair<QByteArray, QByteArray>>& cabecalhos,
                             const QByteArray& tipoConteudo) {
    platform::HttpRequest pedido;
    pedido.method = metodoHttp(metodo);
    pedido.url = QUrl(endereco);
    pedido.body = corpo;
    pedido.contentType = tipoConteudo;
    pedido.headers = cabecalhos;
    RespostaRest resposta = envia(contexto, pedido);
    // A stored token the service no longer accepts: one new token, one repeat.
    if (resposta.status == 401 && contexto.autorizacao.tipo == AutorizacaoCliente::Tipo::Portador &&
        contexto.autorizacao.reutilizado && renovaToken(contexto))
        resposta = envia(contexto, pedido);
    // After a repeat this is the second reply's status; if the renewal fails, the first 401 stays.
    contexto.vStatusUltimaResposta = resposta.status;
    return resposta;
}

QString montaEndereco(const QString& recurso, const QList<QPair<QString, QString>>& marcadores, const QString& anexo,
                      const QString& consulta) {
    // Longer names first, so ":id" never eats the start of ":id_rota".
    QList<QPair<QString, QString>> ordenados = marcadores;
    // With ":id" = 7 and ":id_rota" = 12, "/:id_rota/:id" becomes "/12/7"; the short name first
    // would give "/7_rota/7".
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString endereco = recurso;
    for (const auto& [nome, valor] : ordenados)
        endereco.replace(nome, platform::encodeUrlComponent(valor), Qt::CaseSensitive);
    // The suffix is encoded here, but the query is appended exactly as the caller wrote it.
    if (!anexo.isEmpty()) endereco += platform::encodeUrlComponent(anexo);
    return endereco + consulta;
}

}  // namespace kavro::monitoring
