#include "platform/HttpClient.h"

#include "platform/CodificacaoConteudo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#ifndef QT_NO_SSL
#include <QSslConfiguration>
#endif

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>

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
    // Redirects are followed by the client itself, one complete request after another: Qt's own
    // following, on a kept connection, now and then read the redirect's target twice or left its
    // objects behind after a redirect loop.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    req.setTransferTimeout(request.timeoutMs);
    // Bodies as sent, never compressed: Qt drops (or cuts) a compressed body that inflates past
    // 10 MB at a high ratio, leaving a reply with its status and no body, so a service's long,
    // repetitive error page read as empty. Uncompressed, the reply's cap bounds what is read; a
    // server that compresses anyway has its body inflated here, within the same cap.
    req.setRawHeader("Accept-Encoding", "identity");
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
    case QNetworkReply::RemoteHostClosedError:
    // A request that may not be sent twice, on a connection the server closed.
    case QNetworkReply::ContentReSendError: return "conexão encerrada pelo servidor";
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

// The statuses that send a call to the address in Location.
bool redirecionamento(int codigo) { return codigo == 301 || codigo == 302 || codigo == 303 || codigo == 307 || codigo == 308; }

HttpReply falhaDeComunicacao(const QString& servico, const QString& motivo) {
    HttpReply r;
    r.failure = HttpFailure::Network;
    r.errorText = QString("Falha de comunicação com %1: %2.").arg(servico, motivo);
    return r;
}

HttpReply semRespostaFinal(const QString& servico) {
    return falhaDeComunicacao(servico, QStringLiteral("o servidor não deu uma resposta final"));
}

HttpReply grandeDemais(const QString& servico, qint64 limite, const char* quando) {
    HttpReply r;
    r.failure = HttpFailure::TooLarge;
    r.errorText = QString("A resposta de %1 passou do tamanho máximo aceito (%2 bytes)%3.")
                      .arg(servico, QString::number(limite), QString::fromUtf8(quando));
    return r;
}

HttpReply ilegivel(const QString& texto) {
    HttpReply r;
    r.failure = HttpFailure::Unreadable;
    r.errorText = texto;
    return r;
}

// A content coding as the server named it, fit for a message: visible ASCII only, and short.
QString nomeDaCodificacao(const QByteArray& contentEncoding) {
    QString nome;
    for (const char c : contentEncoding.simplified()) nome += QLatin1Char(c >= 0x20 && c < 0x7F ? c : '?');
    return nome.size() > 40 ? nome.left(40) + QStringLiteral("...") : nome;
}

// Whether a body reads as text: UTF-8 as it stands (a stray control character in it is left to
// its readers, who show it replaced), or a one-byte text such as Latin-1, which holds no control
// character but tab, line feed and carriage return. Compressed and other binary data is neither:
// shown as text it would be a line of garbage.
bool ehTexto(const QByteArray& corpo) {
    if (corpo.isValidUtf8()) return true;
    return std::none_of(corpo.cbegin(), corpo.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F;
    });
}

// The body of a request that must never be sent twice. Qt Network sends a request again on a
// new connection when the kept one turns out closed, rewinding the body first: this body cannot
// be rewound, so such a request fails instead of reaching the server a second time. (Nor is it
// sent on to where a redirect points: the redirect comes back as the reply.)
class CorpoDeUmaVez : public QIODevice {
public:
    explicit CorpoDeUmaVez(const QByteArray& corpo) : m_corpo(corpo) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_corpo.size() - m_lido; }
    bool seek(qint64) override { return false; }
    bool reset() override { return false; }
    bool atEnd() const override { return m_lido >= m_corpo.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(maxSize, qint64(m_corpo.size()) - m_lido);
        if (n <= 0) return -1;
        memcpy(data, m_corpo.constData() + m_lido, size_t(n));
        m_lido += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& m_corpo;
    qint64 m_lido = 0;
};

// One call in progress: its reply and what stopped it, if the client stopped it.
class Chamada {
public:
    Chamada(const HttpRequest& request, QNetworkReply* reply) : m_request(request), m_reply(reply) {}

    // Waits at most `restanteMs` (what is left of the whole call's time).
    HttpReply aguarda(qint64 restanteMs) {
        QEventLoop loop;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, [this] { interrompe(HttpFailure::Timeout); });
        QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(m_reply, &QNetworkReply::downloadProgress, [this](qint64 recebidos, qint64 total) {
            if (recebidos > m_request.maxReplyBytes || total > m_request.maxReplyBytes) interrompe(HttpFailure::TooLarge);
        });
        limite.start(int(qMax<qint64>(0, restanteMs)));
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

public:
    // Where a redirect sent the call (resolved against the request's address); empty otherwise.
    const QUrl& destino() const { return m_destino; }

private:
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
            r.errorText = QString("Tempo limite de %1 esgotado sem resposta de %2.")
                              .arg(textoTempoLimite(m_request.timeoutMs), servico);
            return r;
        case HttpFailure::TooLarge: return grandeDemais(servico, m_request.maxReplyBytes, "");
        default: break;
        }
        // A connection lost after the status line leaves a cut body: no reply was read.
        const bool transporte = (erro > QNetworkReply::NoError && erro < QNetworkReply::ContentAccessDenied) ||
                                erro == QNetworkReply::ProtocolFailure;
        if (!status.isValid() || transporte) return falhaDeComunicacao(servico, textoErroRede(erro));
        const int codigo = status.toInt();
        const QByteArray location = m_reply->rawHeader("Location").trimmed();
        if (redirecionamento(codigo) && !location.isEmpty()) {
            m_destino = m_request.url.resolved(QUrl::fromEncoded(location));
            r.status = codigo;
            return r;
        }
        // No final reply: an interim status, a redirect without its target, or a status no
        // server gives (Qt reads any number).
        if (codigo < 200 || codigo > 999 || (codigo <= 399 && codigo >= 300 && !location.isEmpty()))
            return semRespostaFinal(servico);
        const QByteArray recebido = m_reply->readAll();
        // Qt may also end a reply cut by a closed connection as finished and without error: a
        // body shorter than the length the server announced was not read whole.
        if (corpoIncompleto(recebido))
            return falhaDeComunicacao(servico, QStringLiteral("a conexão foi interrompida antes do fim da resposta"));
        return comCorpo(codigo, recebido, servico);
    }

    // The announced length counts the bytes as sent, before any inflation (Qt hands them over
    // as they came, since the client asked for them uncompressed).
    bool corpoIncompleto(const QByteArray& corpo) const {
        const QVariant anunciado = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return anunciado.isValid() && corpo.size() < anunciado.toLongLong();
    }

    // The reply with its body as text: its content coding undone within the cap, and refused
    // when it is not text.
    HttpReply comCorpo(int codigo, const QByteArray& recebido, const QString& servico) const {
        const QByteArray codificacao = m_reply->rawHeader("Content-Encoding");
        ConteudoDecodificado conteudo = decodificaConteudo(recebido, codificacao, m_request.maxReplyBytes);
        switch (conteudo.falha) {
        case ConteudoDecodificado::Falha::Nenhuma: break;
        case ConteudoDecodificado::Falha::GrandeDemais:
            return grandeDemais(servico, m_request.maxReplyBytes, " ao ser descomprimida");
        case ConteudoDecodificado::Falha::NaoAceita:
            return ilegivel(QString("A resposta de %1 veio com a codificação \"%2\", que não é aceita (somente gzip e deflate).")
                                .arg(servico, nomeDaCodificacao(codificacao)));
        case ConteudoDecodificado::Falha::Corrompida:
            return ilegivel(QString("A resposta de %1 veio comprimida (%2) com dados corrompidos ou incompletos.")
                                .arg(servico, nomeDaCodificacao(codificacao)));
        }
        if (!ehTexto(conteudo.corpo))
            return ilegivel(QString("A resposta de %1 não é texto: veio em dados binários.").arg(servico));
        HttpReply r;
        r.status = codigo;
        r.body = std::move(conteudo.corpo);
        return r;
    }

    const HttpRequest& m_request;
    QNetworkReply* m_reply;
    HttpFailure m_interrupcao = HttpFailure::None;
    QUrl m_destino;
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

// A GET or PUT sent twice does what it does once; a POST or DELETE may not.
bool repetivel(HttpMethod method) { return method == HttpMethod::Get || method == HttpMethod::Put; }

// Browsers give up after as many; no service needs more than a few.
constexpr int kMaximoRedirecionamentos = 20;

}  // namespace

struct HttpClient::Conexoes {
    // Made by the first call, in its thread; its connections stay open for the next calls.
    std::unique_ptr<QNetworkAccessManager> gerenciador;
#ifndef QT_NO_SSL
    // The TLS session of each origin, resumed by a later connection to it.
    QHash<QString, QByteArray> sessoesTls;
#endif
    // One request and its reply; `destino` is where a redirect sent it, if one did.
    HttpReply envia(QNetworkAccessManager& manager, const HttpRequest& request, qint64 restanteMs, QUrl& destino);
};

HttpClient::HttpClient() : m_conexoes(std::make_unique<Conexoes>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::close() { m_conexoes->gerenciador.reset(); }

HttpReply HttpClient::send(const HttpRequest& request) {
    mantemQtNetworkCarregado();
    std::unique_ptr<QNetworkAccessManager> avulso;
    QNetworkAccessManager* manager = nullptr;
    if (!m_conexoes->gerenciador) m_conexoes->gerenciador = std::make_unique<QNetworkAccessManager>();
    if (m_conexoes->gerenciador->thread() == QThread::currentThread()) {
        manager = m_conexoes->gerenciador.get();
    } else {
        avulso = std::make_unique<QNetworkAccessManager>();
        manager = avulso.get();
    }
    const QDeadlineTimer prazo(request.timeoutMs);
    const QString servico = origem(request.url);
    HttpRequest salto = request;
    // A loop is the same request met again: a POST answered "303 See Other" to its own address
    // leads on to a GET of it, which is no loop.
    QList<QPair<HttpMethod, QUrl>> percorridos{{request.method, request.url}};
    for (;;) {
        QUrl destino;
        const HttpReply resposta = m_conexoes->envia(*manager, salto, prazo.remainingTime(), destino);
        if (destino.isEmpty()) return resposta;
        if (!mesmaOrigem(salto.url, destino)) {
            HttpReply r;
            r.failure = HttpFailure::Redirect;
            r.errorText = QString("Redirecionamento recusado: %1 indicou outro endereço de origem.").arg(servico);
            return r;
        }
        // 307 and 308 ask for the same request again, which a POST or DELETE never is; the
        // others are followed with a GET without body, as browsers do.
        const bool mesmoMetodo = resposta.status == 307 || resposta.status == 308;
        if (mesmoMetodo && !repetivel(salto.method)) return semRespostaFinal(servico);
        const HttpMethod proximoMetodo = mesmoMetodo ? salto.method : HttpMethod::Get;
        if (percorridos.contains(qMakePair(proximoMetodo, destino)) || percorridos.size() > kMaximoRedirecionamentos)
            return falhaDeComunicacao(servico, textoErroRede(QNetworkReply::TooManyRedirectsError));
        percorridos.append({proximoMetodo, destino});
        salto.url = destino;
        if (!mesmoMetodo) {
            salto.method = HttpMethod::Get;
            salto.body.clear();
            salto.contentType.clear();
        }
    }
}

HttpReply HttpClient::Conexoes::envia(QNetworkAccessManager& manager, const HttpRequest& request, qint64 restanteMs,
                                      QUrl& destino) {
    QNetworkRequest req = montaRequisicao(request);
#ifndef QT_NO_SSL
    const QString servico = origem(request.url);
    const bool tls = request.url.scheme().compare("https", Qt::CaseInsensitive) == 0;
    if (tls) {
        QSslConfiguration tlsConfig = QSslConfiguration::defaultConfiguration();
        tlsConfig.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
        tlsConfig.setSessionTicket(sessoesTls.value(servico));
        req.setSslConfiguration(tlsConfig);
    }
#endif
    CorpoDeUmaVez corpoDeUmaVez(request.body);
    QNetworkReply* reply = nullptr;
    if (!repetivel(request.method)) {
        req.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply = manager.sendCustomRequest(req, verbo(request.method), &corpoDeUmaVez);
    } else {
        reply = manager.sendCustomRequest(req, verbo(request.method), request.body);
    }
    Chamada chamada(request, reply);
    HttpReply resposta = chamada.aguarda(restanteMs);
    destino = chamada.destino();
#ifndef QT_NO_SSL
    if (tls && resposta.ok()) {
        const QByteArray sessao = reply->sslConfiguration().sessionTicket();
        if (!sessao.isEmpty()) sessoesTls.insert(servico, sessao);
    }
#endif
    delete reply;
    return resposta;
}

namespace {

using ClientesMantidos = std::map<QString, std::unique_ptr<HttpClient>>;

// An object, not a pointer to one: the library may be unloaded (the host's dlclose), and a map
// left on the heap would then be a leak. By then it is empty (LibExit or the application's end
// closed the clients), so its destruction touches nothing of Qt's.
ClientesMantidos& clientesMantidos() {
    static ClientesMantidos mantidos;
    return mantidos;
}

// The application's end closes what LibExit did not (a host or a test without it): the
// managers' threads must end before Qt's own clean-up.
void fechaAoFimDaAplicacao() { clientesMantidos().clear(); }

}  // namespace

HttpClient& keptHttpClient(const QUrl& endpoint) {
    ClientesMantidos& mantidos = clientesMantidos();
    if (mantidos.empty()) qAddPostRoutine(fechaAoFimDaAplicacao);
    std::unique_ptr<HttpClient>& cliente = mantidos[origem(endpoint).toLower()];
    if (!cliente) cliente = std::make_unique<HttpClient>();
    return *cliente;
}

void closeKeptHttpClients() {
    // Once closed, the routine would point into a library that may be unloaded.
    qRemovePostRoutine(fechaAoFimDaAplicacao);
    clientesMantidos().clear();
}

QString encodeUrlComponent(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString textoTempoLimite(int ms) {
    const int total = std::max(ms, 0);
    QString fracao = QString::number(total % 1000).rightJustified(3, u'0');
    while (fracao.endsWith(u'0')) fracao.chop(1);
    QString numero = QString::number(total / 1000);
    if (!fracao.isEmpty()) numero += u',' + fracao;
    return numero + (total == 1000 ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
}

}  // namespace kavro::platform
