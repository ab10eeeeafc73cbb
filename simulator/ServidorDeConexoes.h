#pragma once
#include <memory>
#include <string>
#include <vector>

namespace kavro::simulator {

// An HTTP/1.1 server on 127.0.0.1 (a free port) whose connections end as a test scripts them:
// the cases a client that keeps its connections must survive. Every request is answered
// "200 OK" with the body "resposta <n>" (n counts the replies from 1) and a Content-Length,
// never announcing that the connection will close. It counts the connections it accepted and
// keeps every request it read.
class ServidorDeConexoes {
public:
    enum class Fim {
        Mantem,              // a connection stays open for the client's next request
        FechaOciosa,         // closes a connection left idle for 50 ms after a reply
        FechaNaReutilizacao  // answers a connection's first request; at its second, closes it unanswered
    };

    struct Recebida {
        std::string metodo;
        std::string corpo;
        int conexao = 0;  // which accepted connection carried it, from 1
    };

    explicit ServidorDeConexoes(Fim fim);
    ~ServidorDeConexoes();
    ServidorDeConexoes(const ServidorDeConexoes&) = delete;
    ServidorDeConexoes& operator=(const ServidorDeConexoes&) = delete;

    std::string base() const;  // "http://127.0.0.1:<porta>"
    int conexoesAceitas() const;
    std::vector<Recebida> recebidas() const;

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
};

}  // namespace kavro::simulator
