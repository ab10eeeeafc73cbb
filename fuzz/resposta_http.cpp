// What the HTTP client does with whatever a server sends back: the fuzzer's bytes are served
// raw (status line, headers and body as they come: any announced length, chunking, content
// coding or redirect) by a loopback server, to every connection. Whatever they are, the call
// ends within its time-out, a body is never larger than the cap (also once inflated), a body read
// is text, and a call that read no reply says why and carries no body.
#include "FuzzText.h"
#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

using namespace kavro;
using fuzz::require;

namespace {

QByteArray g_resposta;

// Text as the client promises it: UTF-8, or one-byte text without control characters.
bool corpoDeTexto(const QByteArray& corpo) {
    if (corpo.isValidUtf8()) return true;
    for (const char c : corpo) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F) return false;
    }
    return true;
}

constexpr qint64 kLimite = 1024;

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
            }
        });
        return srv;
    }();
    return *s;
}

platform::HttpReply chama(const QByteArray& resposta) {
    QTcpServer& srv = servidor();
    g_resposta = resposta;
    platform::HttpRequest pedido;
    pedido.url = QUrl(QStringLiteral("http://127.0.0.1:%1/recurso").arg(srv.serverPort()));
    pedido.timeoutMs = 2000;
    pedido.maxReplyBytes = kLimite;
    platform::HttpClient cliente;
    const platform::HttpReply r = cliente.send(pedido);
    // The server's side of every connection of this call goes with it.
    for (QTcpSocket* socket : srv.findChildren<QTcpSocket*>()) socket->abort();
    qDeleteAll(srv.findChildren<QTcpSocket*>());
    // Qt releases a call's connection objects later, from the event loop: let it, so what one
    // input leaves is gone before the next (an application returns to its loop between calls).
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    return r;
}

}  // namespace

// Thousands of calls leave unreachable cycles inside Qt Network's HTTP machinery (indirect leaks
// only, no object of the client's among the roots; stacks stop in Qt's own frames): not a finding
// of this harness. The client's own leaks are checked by its tests in the sanitized suite.
extern "C" int __lsan_is_turned_off() { return 1; }

// Qt Network makes its process-wide state (caches, the HTTP thread) on the first call and keeps
// and grows it: one call of each kind before fuzzing, and no per-input leak check (a cache entry
// kept across inputs is no leak of the client's); ASan still checks every access.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> argumentos;
    static char semVazamentos[] = "-detect_leaks=0";
    argumentos.assign(*argv, *argv + *argc);
    argumentos.push_back(semVazamentos);
    argumentos.push_back(nullptr);
    *argc += 1;
    *argv = argumentos.data();
    chama("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    chama("HTTP/1.1 302 Found\r\nLocation: /recurso\r\nContent-Length: 0\r\n\r\n");
    chama("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n0\r\n\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::HttpReply r = chama(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QString entrada = QString::fromLatin1(g_resposta.toPercentEncoding());
    require(r.body.size() <= kLimite, "a body never passes the cap", entrada);
    if (r.ok()) {
        require(r.errorText.isEmpty(), "a reply read carries no error text", entrada);
        require(r.status >= 200 && r.status <= 999, "a reply read has its status", entrada);
        require(corpoDeTexto(r.body), "a body read is text", entrada);
    } else {
        require(!r.errorText.isEmpty(), "a call without a reply says why", entrada);
        require(r.body.isEmpty() && r.status == 0, "a call without a reply has no body nor status", entrada);
    }
    return 0;
}
