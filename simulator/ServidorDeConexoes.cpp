/*
 * Runs a small HTTP server straight on sockets, so that it decides when each connection closes.
 * One thread accepts connections and starts a thread for each, which reads a request, records it
 * and answers it in a loop until the script, the peer or the destructor ends it. The threads share
 * one Estado, whose mutex guards the lists and counters. The waits for connections and data poll
 * in short slices, which is how they notice that the server is stopping.
 */
#include "simulator/ServidorDeConexoes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace kavro::simulator {

namespace {

constexpr int kOciosidadeMs = 50;
constexpr std::size_t kMaximoCabecalho = 64 * 1024;

// Reads from `fd` into `dados` until `completo` holds; false when the peer closed, the wait of
// `esperaMs` (-1: none) ran out or the server stops.
template <class Completo>
bool le(int fd, std::string& dados, int esperaMs, const std::atomic<bool>& parando, Completo completo) {
    // The test comes before the read: bytes left over from the previous request may already
    // complete this one.
    while (!completo()) {
        pollfd p{fd, POLLIN, 0};
        // With no limit, the wait is cut into 100 ms slices so that `parando` is seen soon. A
        // limit applies to each poll, so arriving data starts it again.
        const int espera = esperaMs < 0 ? 100 : esperaMs;
        const int r = ::poll(&p, 1, espera);
        if (parando) return false;
        if (r == 0) {
            if (esperaMs >= 0) return false;
            continue;
        }
        if (r < 0) return false;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        dados.append(buf, static_cast<std::size_t>(n));
        if (dados.size() > kMaximoCabecalho + 16 * 1024 * 1024) return false;
    }
    return true;
}

std::size_t comprimentoAnunciado(const std::string& cabecalho) {
    std::string minusculo = cabecalho;
    for (char& c : minusculo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the match to the start of a header line. The searched text is 17
    // characters long, and stoul skips the space after it and stops at the line's end. Without the
    // header the body has length 0.
    const auto pos = minusculo.find("\r\ncontent-length:");
    if (pos == std::string::npos) return 0;
    return static_cast<std::size_t>(std::stoul(minusculo.substr(pos + 17)));
}

}  // namespace

// `trava` guards `conexoes`, `recebidas`, `aceitas` and `respostas`. `fim`, `escuta` and `porta`
// are set before the accepting thread starts and are not changed after that.
struct ServidorDeConexoes::Estado {
    Fim fim = Fim::Mantem;
    int escuta = -1;
    int porta = 0;
    std::atomic<bool> parando{false};
    std::thread aceitacao;
    mutable std::mutex trava;
    std::vector<std::thread> conexoes;
    std::vector<Recebida> recebidas;
    int aceitas = 0;
    int respostas = 0;

    void aceita() {
        while (!parando) {
            pollfd p{escuta, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const int fd = ::accept(escuta, nullptr, nullptr);
            if (fd < 0) continue;
            // Held while numbering and storing the thread, since conexoesAceitas and the
            // destructor use the same members from other threads.
            std::lock_guard<std::mutex> g(trava);
            const int numero = ++aceitas;
            conexoes.emplace_back([this, fd, numero] {
                atende(fd, numero);
                ::close(fd);
            });
        }
    }

    // Reads one request; false when the connection ended first.
    bool lePedido(int fd, std::string& pendente, Recebida& pedido, int esperaMs) {
        std::size_t fimCabecalho = std::string::npos;
        if (!le(fd, pendente, esperaMs, parando, [&] { return (fimCabecalho = pendente.find("\r\n\r\n")) != std::string::npos; }))
            return false;
        const std::string cabecalho = pendente.substr(0, fimCabecalho);
        const std::size_t comprimento = comprimentoAnunciado(cabecalho);
        // The 4 is the blank line's "\r\n\r\n": a head ending at 50 with a body of 10 gives 64,
        // the body being bytes 54 to 63.
        const std::size_t total = fimCabecalho + 4 + comprimento;
        if (!le(fd, pendente, -1, parando, [&] { return pendente.size() >= total; })) return false;
        pedido.metodo = cabecalho.substr(0, cabecalho.find(' '));
        pedido.corpo = pendente.substr(fimCabecalho + 4, comprimento);
        // Bytes past `total` belong to the next request and stay in `pendente`.
        pendente.erase(0, total);
        return true;
    }

    void atende(int fd, int numero) {
        std::string pendente;
        for (int naConexao = 1;; ++naConexao) {
            Recebida pedido;
            pedido.conexao = numero;
            // The idle limit starts with the second request, so a connection that has not sent its
            // first is not closed for being idle.
            const int espera = fim == Fim::FechaOciosa && naConexao > 1 ? kOciosidadeMs : -1;
            if (!lePedido(fd, pendente, pedido, espera)) return;
            int resposta = 0;
            {
                std::lock_guard<std::mutex> g(trava);
                // Recorded before the closing test, so a request left unanswered still shows in
                // recebidas(). It takes no reply number: the next answered request gets the
                // following one.
                recebidas.push_back(pedido);
                if (fim == Fim::FechaNaReutilizacao && naConexao > 1) return;
                resposta = ++respostas;
            }
            const std::string corpo = "resposta " + std::to_string(resposta);
            const std::string texto = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                      std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
            // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE could
            // end the process.
            if (::send(fd, texto.data(), texto.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(texto.size())) return;
        }
    }
};

ServidorDeConexoes::ServidorDeConexoes(Fim fim) : m_estado(std::make_unique<Estado>()) {
    Estado& e = *m_estado;
    e.fim = fim;
    e.escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = 0;
    socklen_t tamanho = sizeof endereco;
    if (e.escuta < 0 || ::bind(e.escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(e.escuta, 16) != 0 || ::getsockname(e.escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        if (e.escuta >= 0) ::close(e.escuta);
        throw std::runtime_error("nenhuma porta livre em 127.0.0.1");
    }
    e.porta = ntohs(endereco.sin_port);
    // Started last, because the thread reads `escuta` and `fim` at once.
    e.aceitacao = std::thread([&e] { e.aceita(); });
}

ServidorDeConexoes::~ServidorDeConexoes() {
    Estado& e = *m_estado;
    e.parando = true;
    // Joined before `escuta` closes, so the thread does not poll a closed descriptor; after this
    // no connection is added.
    e.aceitacao.join();
    ::close(e.escuta);
    std::vector<std::thread> conexoes;
    {
        std::lock_guard<std::mutex> g(e.trava);
        // The threads are moved out and joined without the lock: a connection thread takes `trava`
        // to record its request, and joining it with the lock held could deadlock.
        conexoes.swap(e.conexoes);
    }
    for (std::thread& t : conexoes) t.join();
}

std::string ServidorDeConexoes::base() const { return "http://127.0.0.1:" + std::to_string(m_estado->porta); }

int ServidorDeConexoes::conexoesAceitas() const {
    std::lock_guard<std::mutex> g(m_estado->trava);
    return m_estado->aceitas;
}

std::vector<ServidorDeConexoes::Recebida> ServidorDeConexoes::recebidas() const {
    std::lock_guard<std::mutex> g(m_estado->trava);
    return m_estado->recebidas;
}

}  // namespace kavro::simulator
