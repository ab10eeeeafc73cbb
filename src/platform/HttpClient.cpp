#include "platform/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <dlfcn.h>

namespace kavro::platform {

namespace {

QByteArray verbo(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    }
    return "GET";
}

// The service named in messages: scheme, host and port, never a path, query or user part.
QString origem(const QUrl& url) { return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(); }

bool mesmaOrigem(const QUrl& de, const QUrl& para) {
    return de.scheme().compare(para.scheme(), Qt::CaseInsensitive) == 0 &&
           de.host().compare(para.host(), Qt::CaseInsensitive) == 0 &&
           de.port(de.scheme() == "https" ? 443 : 80) == para.port(para.scheme() == "https" ? 443 : 80);
}

QNetworkRequest montaRequisicao(const HttpRequest& request) {
    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    req.setTransferTimeout(request.timeoutMs);
    for (const auto& [nome, valor] : request.headers) req.setRawHeader(nome, valor);
    if (!request.contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    if (!request.basicUser.isEmpty() || !request.basicPassword.isEmpty()) {
        const QByteArray credenciais = (request.basicUser + ":" + request.basicPassword).toUtf8();
        req.setRawHeader("Authorization", "Basic " + credenciais.toBase64());
    } else if (!request.bearerToken.isEmpty()) {
        req.setRawHeader("Authorization", "Bearer " + request.bearerToken.toUtf8());
    }
    return req;
}

QString textoErroRede(QNetworkReply::NetworkError erro) {
    switch (erro) {
    case QNetworkReply::ConnectionRefusedError: return "conexão recusada";
    case QNetworkReply::HostNotFoundError: return "servidor não encontrado";
    case QNetworkReply::RemoteHostClosedError: return "conexão encerrada pelo servidor";
    case QNetworkReply::SslHandshakeFailedError: return "certificado do servidor não verificado";
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return "tempo limite esgotado";
    case QNetworkReply::TooManyRedirectsError: return "redirecionamentos em laço: o servidor redirecionou vezes demais";
    case QNetworkReply::InsecureRedirectError: return "redirecionamento de https para http recusado";
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return "falha no proxy";
    default: return "falha de rede";
    }
}

// One call in progress: its reply and what stopped it, if the client stopped it.
class Chamada {
public:
    Chamada(const HttpRequest& request, QNetworkReply* reply) : m_request(request), m_reply(reply) {}

    HttpReply aguarda() {
        QEventLoop loop;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, [this] { interrompe(HttpFailure::Timeout); });
        QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(m_reply, &QNetworkReply::redirected, [this](const QUrl& destino) { redireciona(destino); });
        QObject::connect(m_reply, &QNetworkReply::downloadProgress, [this](qint64 recebidos, qint64 total) {
            if (recebidos > m_request.maxReplyBytes || total > m_request.maxReplyBytes) interrompe(HttpFailure::TooLarge);
        });
        limite.start(m_request.timeoutMs);
        // Screens repaint meanwhile; clicks and keys wait until the call ends.
        if (!m_reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
        limite.stop();
        return resultado();
    }

private:
    void interrompe(HttpFailure motivo) {
        if (m_interrupcao != HttpFailure::None || m_reply->isFinished()) return;
        m_interrupcao = motivo;
        m_reply->abort();
    }

    void redireciona(const QUrl& destino) {
        const QUrl atual = m_request.url;
        const QUrl alvo = atual.resolved(destino);
        ++m_redirecionamentos;
        if (mesmaOrigem(atual, alvo)) emit m_reply->redirectAllowed();
        else interrompe(HttpFailure::Redirect);
    }

    HttpReply resultado() {
        HttpReply r;
        const QString servico = origem(m_request.url);
        if (m_interrupcao == HttpFailure::None && m_reply->bytesAvailable() > m_request.maxReplyBytes)
            m_interrupcao = HttpFailure::TooLarge;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The transfer's own time-out (no byte for too long) ends the call as ours does.
        const auto erro = m_reply->error();
        if (m_interrupcao == HttpFailure::None &&
            (erro == QNetworkReply::TimeoutError || erro == QNetworkReply::OperationCanceledError))
            m_interrupcao = HttpFailure::Timeout;
        switch (m_interrupcao) {
        case HttpFailure::Timeout:
            r.failure = HttpFailure::Timeout;
            r.errorText = QString("Tempo limite de %1 segundos esgotado sem resposta de %2.")
                              .arg(QString::number(m_request.timeoutMs / 1000.0), servico);
            return r;
        case HttpFailure::TooLarge:
            r.failure = HttpFailure::TooLarge;
            r.errorText = QString("A resposta de %1 passou do tamanho máximo aceito (%2 bytes).")
                              .arg(servico)
                              .arg(m_request.maxReplyBytes);
            return r;
        case HttpFailure::Redirect:
            r.failure = HttpFailure::Redirect;
            r.errorText = QString("Redirecionamento recusado: %1 indicou outro endereço de origem.").arg(servico);
            return r;
        default: break;
        }
        // A connection lost after the status line leaves a cut body: no reply was read.
        const bool transporte = (erro > QNetworkReply::NoError && erro < QNetworkReply::ContentAccessDenied) ||
                                erro == QNetworkReply::ProtocolFailure;
        if (!status.isValid() || transporte) {
            r.failure = HttpFailure::Network;
            r.errorText = QString("Falha de comunicação com %1: %2.").arg(servico, textoErroRede(m_reply->error()));
            return r;
        }
        // No final reply: a redirect still standing, an interim status, or a status no server
        // gives (Qt reads any number). Qt gives up on a redirect that keeps leading back where it
        // came from without an error, ending on such a status.
        const int codigo = status.toInt();
        if (codigo < 200 || codigo > 999 ||
            (codigo <= 399 && codigo >= 300 && !m_reply->rawHeader("Location").isEmpty())) {
            r.failure = HttpFailure::Network;
            r.errorText = QString("Falha de comunicação com %1: %2.")
                              .arg(servico, m_redirecionamentos > 0
                                                ? textoErroRede(QNetworkReply::TooManyRedirectsError)
                                                : QStringLiteral("o servidor não deu uma resposta final"));
            return r;
        }
        r.status = codigo;
        r.body = m_reply->readAll();
        // Qt may also end a reply cut by a closed connection as finished and without error: a
        // body shorter than the length the server announced was not read whole.
        if (corpoIncompleto(r.body)) {
            r = HttpReply{};
            r.failure = HttpFailure::Network;
            r.errorText = QString("Falha de comunicação com %1: a conexão foi interrompida antes do fim da resposta.")
                              .arg(servico);
        }
        return r;
    }

    // The announced length counts the bytes on the wire, which are the body's only when it came
    // without a content coding.
    bool corpoIncompleto(const QByteArray& corpo) const {
        const QVariant anunciado = m_reply->header(QNetworkRequest::ContentLengthHeader);
        const QByteArray codificacao = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (!anunciado.isValid() || !(codificacao.isEmpty() || codificacao == "identity")) return false;
        return corpo.size() < anunciado.toLongLong();
    }

    const HttpRequest& m_request;
    QNetworkReply* m_reply;
    HttpFailure m_interrupcao = HttpFailure::None;
    int m_redirecionamentos = 0;
};

// Qt Network ties clean-up of its own to the application's end. When the host does not link it,
// it comes into the process with this library and would leave with it, and the application's
// end would then call into unloaded code: once loaded, it stays for the life of the process.
void mantemQtNetworkCarregado() {
    static const bool mantido = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&QNetworkAccessManager::staticMetaObject), &info) == 0 ||
            info.dli_fname == nullptr)
            return false;
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    (void)mantido;
}

}  // namespace

HttpReply HttpClient::send(const HttpRequest& request) {
    mantemQtNetworkCarregado();
    // A manager per call: no connection, cookie or credential outlives the call.
    QNetworkAccessManager manager;
    const QNetworkRequest req = montaRequisicao(request);
    QNetworkReply* reply = manager.sendCustomRequest(req, verbo(request.method), request.body);
    Chamada chamada(request, reply);
    HttpReply resposta = chamada.aguarda();
    delete reply;
    return resposta;
}

QString encodeUrlComponent(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace kavro::platform
