#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

namespace kavro::platform {

enum class HttpMethod { Get, Post, Put, Delete };

// One request to an outside web service. The address is final: values put into it were encoded
// by the caller (`encodeUrlComponent`).
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;  // besides the ones below
    QByteArray body;                               // sent as is (also with GET when not empty)
    QByteArray contentType;                        // empty: no Content-Type header
    // Authorisation: HTTP basic with these credentials, or a bearer token; never both.
    QString basicUser;
    QString basicPassword;
    QString bearerToken;
    // The whole call (connecting, sending, waiting, reading) ends within this time.
    int timeoutMs = 30000;
    // A reply body larger than this, as sent or once inflated, is refused (the transfer or the
    // inflation is stopped).
    qint64 maxReplyBytes = 16 * 1024 * 1024;
};

enum class HttpFailure {
    None,      // a reply was read (any status)
    Network,   // no connection, refused, reset, TLS error, ...
    Timeout,   // the time-out ran out
    TooLarge,  // the reply passed maxReplyBytes
    Redirect,  // a redirect to another origin, or from https to http
    // A reply came whose body cannot be read: a content coding other than gzip and deflate,
    // compressed data that is damaged or cut short, or bytes that are no text.
    Unreadable,
};

struct HttpReply {
    int status = 0;  // 0 when no reply was read
    QByteArray body;  // as text: its content coding undone, never bytes that are no text
    HttpFailure failure = HttpFailure::None;
    QString errorText;  // Portuguese, for the user; never carries credentials or bodies
    bool ok() const { return failure == HttpFailure::None; }
};

// The library's HTTP client over Qt Network. A call blocks its caller until the reply or the
// time-out, while the application keeps repainting; user input is held back meanwhile, so no
// other action starts in the middle of a call. TLS certificates are verified as usual;
// redirects are followed only to the same origin, never from https to http. Replies are asked
// for uncompressed; one compressed anyway (gzip, deflate) is inflated here. Every reply is text
// (UTF-8, or a one-byte text such as Latin-1): binary bytes fail the call instead of reaching a
// screen. Nothing of a request or a reply (bodies, headers, credentials) is ever logged.
//
// A client keeps its connections open between calls (HTTP keep-alive, TLS sessions resumed)
// until it is closed or destroyed; no cookie or credential is kept. A kept connection the
// server closed, or one found dead when reused, is reopened and the request sent once more
// only when sending it twice does no harm (GET, PUT): a POST or DELETE is never repeated,
// and fails instead. A client belongs to the thread of its first call; a call from another
// thread runs on connections of its own.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpReply send(const HttpRequest& request);
    // Closes the kept connections; the next call opens new ones.
    void close();

private:
    struct Conexoes;
    std::unique_ptr<Conexoes> m_conexoes;
};

// The client the library keeps for the service at `endpoint`'s origin (scheme, host and port),
// from its first call until closeKeptHttpClients (LibExit). Calls of the library's own thread only.
HttpClient& keptHttpClient(const QUrl& endpoint);
// Closes every kept client and its connections.
void closeKeptHttpClients();

// A time-out in milliseconds as the messages state it: the seconds exactly, with the decimal
// comma and no trailing zero ("0,3 segundos", "1,25 segundos", "30 segundos", "1 segundo").
QString textoTempoLimite(int ms);

// A value put into an address as one URL component: everything but letters, digits and
// "-._~" percent-encoded as UTF-8 ("/" is "%2F", a blank "%20", "ã" "%C3%A3").
QString encodeUrlComponent(const QString& value);

}  // namespace kavro::platform
