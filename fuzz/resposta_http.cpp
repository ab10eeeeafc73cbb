// What the HTTP client does with whatever a server sends back: the fuzzer's bytes are served
// raw (status line, headers and body as they come: any announced length, chunking, content
// coding or redirect) by a loopback server, to every connection. Whatever they are, the call
// ends within its time-out, a body is never larger than the cap, and a call that read no reply
// says why and carries no body.
#include "FuzzText.h"
#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

using namespace kavro;
using fuzz::require;

namespace {

QByteArray g_resposta;

QTcpServer& servidor() {
    static int argc = 1;
    static char nome[] = "fuzz_resposta_http";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
    static QTcpServer* s = [] {
        auto* srv = new QTcpServer;
        srv->listen(QHostAddress::LocalHost, 0);
        QObject::connect(srv, &QTcpServer::newConnection, srv, [srv] {
            while (QTcpSocket* socket = srv->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // Answers once the request's headers are in, then closes.
                    if (!socket->readAll().contains("\r\n\r\n") || socket->property("respondida").toBool()) return;
                    socket->setProperty("respondida", true);
                    socket->write(g_resposta);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return srv;
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTcpServer& srv = servidor();
    g_resposta = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::HttpRequest pedido;
    pedido.url = QUrl(QStringLiteral("http://127.0.0.1:%1/recurso").arg(srv.serverPort()));
    pedido.timeoutMs = 2000;
    pedido.maxReplyBytes = 1024;
    platform::HttpClient cliente;
    const platform::HttpReply r = cliente.send(pedido);
    const QString entrada = QString::fromLatin1(g_resposta.toPercentEncoding());
    require(r.body.size() <= pedido.maxReplyBytes, "a body never passes the cap", entrada);
    if (r.ok()) {
        require(r.errorText.isEmpty(), "a reply read carries no error text", entrada);
        require(r.status >= 100 && r.status <= 999, "a reply read has its status", entrada);
    } else {
        require(!r.errorText.isEmpty(), "a call without a reply says why", entrada);
        require(r.body.isEmpty() && r.status == 0, "a call without a reply has no body nor status", entrada);
    }
    return 0;
}
