// The HTTP client's kept connections against a loopback server that ends them as scripted: a
// connection is reused while it lives, a closed or dead one is replaced, and only a request that
// does no harm twice (GET, PUT) is sent again; a POST or DELETE reaches the server once at most.
#include "platform/HttpClient.h"
#include "simulator/ServidorDeConexoes.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using kavro::platform::closeKeptHttpClients;
using kavro::platform::HttpClient;
using kavro::platform::HttpFailure;
using kavro::platform::HttpMethod;
using kavro::platform::HttpReply;
using kavro::platform::HttpRequest;
using kavro::platform::keptHttpClient;
using kavro::simulator::ServidorDeConexoes;
using Fim = ServidorDeConexoes::Fim;

struct MetodoReconexao {
    HttpMethod metodo;
    std::string nome;
    bool repetivel;
};

const MetodoReconexao kMetodosReconexao[] = {{HttpMethod::Get, "GET", true},
                                             {HttpMethod::Put, "PUT", true},
                                             {HttpMethod::Post, "POST", false},
                                             {HttpMethod::Delete, "DELETE", false}};

HttpRequest pedidoReconexao(const ServidorDeConexoes& servidor, HttpMethod metodo, const QByteArray& corpo) {
    HttpRequest r;
    r.method = metodo;
    r.url = QUrl(QString::fromStdString(servidor.base()) + "/recurso");
    r.body = corpo;
    r.contentType = corpo.isEmpty() ? QByteArray() : QByteArray("text/plain");
    r.timeoutMs = 5000;
    return r;
}

// Lets the application run for a while, as it does between two calls a user makes.
void esperaEntreChamadas(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::size_t quantasVezes(const ServidorDeConexoes& servidor, const std::string& corpo) {
    std::size_t n = 0;
    for (const auto& r : servidor.recebidas()) n += r.corpo == corpo ? 1 : 0;
    return n;
}

TEST(HttpReconnectTest, OneConnectionServesEveryCallOfAClient) {
    ServidorDeConexoes servidor(Fim::Mantem);
    HttpClient cliente;
    for (const MetodoReconexao& m : kMetodosReconexao) {
        for (int vez = 0; vez < 3; ++vez) {
            const HttpReply r = cliente.send(pedidoReconexao(servidor, m.metodo, "corpo"));
            ASSERT_TRUE(r.ok()) << m.nome << ": " << r.errorText.toStdString();
            EXPECT_EQ(r.status, 200);
            EXPECT_TRUE(r.body.startsWith("resposta ")) << r.body.toStdString();
        }
    }
    EXPECT_EQ(servidor.recebidas().size(), 12u);
    EXPECT_EQ(servidor.conexoesAceitas(), 1);
}

// The server closes a connection left idle (its keep-alive time-out): the next call, whatever
// its method, goes on a new connection and reaches the server once.
TEST(HttpReconnectTest, AConnectionTheServerClosedBetweenCallsIsReplaced) {
    ServidorDeConexoes servidor(Fim::FechaOciosa);
    HttpClient cliente;
    int chamadas = 0;
    for (const MetodoReconexao& m : kMetodosReconexao) {
        const QByteArray corpo = QByteArray::fromStdString("depois da pausa " + m.nome);
        esperaEntreChamadas(250);
        const HttpReply r = cliente.send(pedidoReconexao(servidor, m.metodo, corpo));
        ++chamadas;
        ASSERT_TRUE(r.ok()) << m.nome << ": " << r.errorText.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(quantasVezes(servidor, corpo.toStdString()), 1u) << m.nome;
    }
    EXPECT_EQ(servidor.conexoesAceitas(), chamadas);
}

// The kept connection is dead when the next request goes out on it (the server took the request
// and closed without answering). A GET or PUT costs one more sending on a new connection and
// succeeds; a POST or DELETE fails with the connection's end, never sent a second time, and the
// call after it works on a new connection.
TEST(HttpReconnectTest, ADeadKeptConnectionRepeatsOnlyWhatMayBeRepeated) {
    for (const MetodoReconexao& m : kMetodosReconexao) {
        SCOPED_TRACE(m.nome);
        ServidorDeConexoes servidor(Fim::FechaNaReutilizacao);
        HttpClient cliente;
        ASSERT_TRUE(cliente.send(pedidoReconexao(servidor, m.metodo, "primeiro")).ok());
        const HttpReply segundo = cliente.send(pedidoReconexao(servidor, m.metodo, "segundo"));
        if (m.repetivel) {
            EXPECT_TRUE(segundo.ok()) << segundo.errorText.toStdString();
            EXPECT_EQ(segundo.status, 200);
            EXPECT_EQ(quantasVezes(servidor, "segundo"), 2u);
            EXPECT_EQ(servidor.conexoesAceitas(), 2);
        } else {
            EXPECT_EQ(segundo.failure, HttpFailure::Network);
            EXPECT_EQ(segundo.status, 0);
            EXPECT_EQ(segundo.errorText.toStdString(),
                      "Falha de comunicação com " + servidor.base() + ": conexão encerrada pelo servidor.");
            EXPECT_EQ(quantasVezes(servidor, "segundo"), 1u);
            const HttpReply terceiro = cliente.send(pedidoReconexao(servidor, m.metodo, "terceiro"));
            EXPECT_TRUE(terceiro.ok()) << terceiro.errorText.toStdString();
            EXPECT_EQ(quantasVezes(servidor, "terceiro"), 1u);
            EXPECT_EQ(quantasVezes(servidor, "segundo"), 1u);
            EXPECT_EQ(servidor.conexoesAceitas(), 2);
        }
    }
}

// The library keeps one client per service origin until it closes them all (LibExit does).
TEST(HttpReconnectTest, KeptClientsLiveUntilClosed) {
    ServidorDeConexoes servidor(Fim::Mantem);
    const QUrl endereco(QString::fromStdString(servidor.base()) + "/a/b?c=1");
    HttpClient& cliente = keptHttpClient(endereco);
    EXPECT_EQ(&keptHttpClient(QUrl(QString::fromStdString(servidor.base()) + "/outro")), &cliente);
    EXPECT_NE(&keptHttpClient(QUrl("http://127.0.0.1:1/")), &cliente);
    ASSERT_TRUE(keptHttpClient(endereco).send(pedidoReconexao(servidor, HttpMethod::Post, "um")).ok());
    ASSERT_TRUE(keptHttpClient(endereco).send(pedidoReconexao(servidor, HttpMethod::Post, "dois")).ok());
    EXPECT_EQ(servidor.conexoesAceitas(), 1);
    closeKeptHttpClients();
    ASSERT_TRUE(keptHttpClient(endereco).send(pedidoReconexao(servidor, HttpMethod::Post, "tres")).ok());
    EXPECT_EQ(servidor.conexoesAceitas(), 2);
    closeKeptHttpClients();
}

}  // namespace
