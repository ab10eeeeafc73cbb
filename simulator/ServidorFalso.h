#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kavro::simulator {

// A request as the fake received it.
struct RequisicaoRecebida {
    std::string metodo;                              // "GET", "POST", ...
    std::string caminho;                             // the path, still percent-encoded
    std::string caminhoDecodificado;                 // the path decoded
    std::string consulta;                            // the raw query string (after "?")
    std::multimap<std::string, std::string> parametros;  // the query decoded
    std::map<std::string, std::string> cabecalhos;   // names in lower case
    std::string corpo;
};

// A scripted reply.
struct RespostaRoteirizada {
    int status = 200;
    std::string corpo;
    std::string tipoConteudo = "application/json";
    int atrasoMs = 0;                  // waits before answering (time-out tests)
    std::vector<std::pair<std::string, std::string>> cabecalhos;
    // Sends the status line and headers announcing the body, then closes the connection
    // without the body (a connection dropped in the middle of the reply).
    bool derrubaConexao = false;
    // Reads the request, then resets the connection without a byte of reply: the request reached
    // the service, and its answer never came back.
    bool reiniciaConexao = false;
};

// An HTTP server on 127.0.0.1 (a free port) that answers as a test scripts it, request by
// request, and keeps every request it received. A connection stays open for as many requests
// as the client sends on it (until 5 s idle). A request nothing scripted answers 404 with
// {"success":false,"message":"não roteirizado"}.
class ServidorFalso {
public:
    ServidorFalso();
    // Listens on `porta` of 127.0.0.1 (0: a free one); throws when it cannot.
    explicit ServidorFalso(int porta);
    ~ServidorFalso();
    ServidorFalso(const ServidorFalso&) = delete;
    ServidorFalso& operator=(const ServidorFalso&) = delete;

    // Run by every fake server just before it stops. A server stops only when the connections
    // it accepted end, and a client kept alive for the life of the program (the library keeps
    // one per service) would hold it there until the keep-alive time-out: the tests close those
    // clients here.
    static void antesDeParar(std::function<void()> acao);

    int porta() const;
    std::string base() const;  // "http://127.0.0.1:<porta>"

    // Queues a reply for the next request with this method and decoded path (replies queued
    // for the same pair are used in order; the last one stays for later requests when
    // `repete` is true).
    void responde(const std::string& metodo, const std::string& caminho, RespostaRoteirizada resposta,
                  bool repete = false);
    // A handler asked before the queues (the demo's lenient simulator): answers or passes.
    using Tratador = std::function<std::optional<RespostaRoteirizada>(const RequisicaoRecebida&)>;
    void trata(Tratador tratador);

    std::vector<RequisicaoRecebida> recebidas() const;
    void limpa();
    // The connections accepted since the server started (limpa does not reset them).
    std::size_t conexoesAceitas() const;

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
};

}  // namespace kavro::simulator
