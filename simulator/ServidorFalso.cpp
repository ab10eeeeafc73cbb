#include "simulator/ServidorFalso.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <thread>

namespace kavro::simulator {

namespace {

// A percent-encoded text decoded as it stands ("+" stays "+": paths keep it).
std::string decodifica(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '%' && i + 2 < texto.size() && std::isxdigit(static_cast<unsigned char>(texto[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(texto[i + 2]))) {
            r += static_cast<char>(std::stoi(texto.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r += texto[i];
        }
    }
    return r;
}

struct Fila {
    std::deque<RespostaRoteirizada> respostas;
    bool repete = false;
};

RespostaRoteirizada naoRoteirizado() {
    RespostaRoteirizada r;
    r.status = 404;
    r.corpo = R"({"success":false,"message":"não roteirizado"})";
    return r;
}

// The server's pool of connection handlers, counting each connection handed to it.
class FilaQueConta : public httplib::TaskQueue {
public:
    explicit FilaQueConta(std::atomic<std::size_t>& aceitas) : m_fila(CPPHTTPLIB_THREAD_POOL_COUNT), m_aceitas(aceitas) {}
    void enqueue(std::function<void()> tarefa) override {
        ++m_aceitas;
        m_fila.enqueue(std::move(tarefa));
    }
    void shutdown() override { m_fila.shutdown(); }
    void on_idle() override { m_fila.on_idle(); }

private:
    httplib::ThreadPool m_fila;
    std::atomic<std::size_t>& m_aceitas;
};

// The port of a socket's own end (`getsockname`) or of its peer's; -1 when it has none.
int portaDoSocket(int fd, bool doPar) {
    sockaddr_in endereco{};
    socklen_t tamanho = sizeof(endereco);
    auto* a = reinterpret_cast<sockaddr*>(&endereco);
    const int r = doPar ? getpeername(fd, a, &tamanho) : getsockname(fd, a, &tamanho);
    if (r != 0 || endereco.sin_family != AF_INET) return -1;
    return ntohs(endereco.sin_port);
}

// Resets the connection a request came on, leaving its socket to the server, which closes it
// once the handler returns. The library hands a handler no socket: it is the one of this process
// whose ends are the request's. A disconnect (connect to AF_UNSPEC) of an established TCP socket
// sends the peer a reset; the reply the server then writes goes nowhere.
void reiniciaConexaoDe(const httplib::Request& req) {
    DIR* pasta = opendir("/proc/self/fd");
    if (pasta == nullptr) return;
    while (const dirent* entrada = readdir(pasta)) {
        const int fd = std::atoi(entrada->d_name);
        if (fd <= 2 || fd == dirfd(pasta)) continue;
        if (portaDoSocket(fd, false) != req.local_port || portaDoSocket(fd, true) != req.remote_port) continue;
        sockaddr desliga{};
        desliga.sa_family = AF_UNSPEC;
        if (connect(fd, &desliga, sizeof(desliga)) != 0) shutdown(fd, SHUT_RDWR);
        break;
    }
    closedir(pasta);
}

}  // namespace

struct ServidorFalso::Estado {
    httplib::Server servidor;
    std::thread linha;
    int porta = 0;
    mutable std::mutex trava;
    std::vector<RequisicaoRecebida> recebidas;
    std::map<std::pair<std::string, std::string>, Fila> filas;
    Tratador tratador;
    std::atomic<std::size_t> aceitas{0};

    RequisicaoRecebida registra(const httplib::Request& req) {
        RequisicaoRecebida r;
        r.metodo = req.method;
        const std::string alvo = req.target.empty() ? req.path : req.target;
        const auto interrogacao = alvo.find('?');
        r.caminho = alvo.substr(0, interrogacao);
        r.consulta = interrogacao == std::string::npos ? std::string() : alvo.substr(interrogacao + 1);
        r.caminhoDecodificado = decodifica(r.caminho);
        for (const auto& [nome, valor] : req.params) r.parametros.emplace(nome, valor);
        for (const auto& [nome, valor] : req.headers) {
            std::string minusculo = nome;
            for (char& c : minusculo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            r.cabecalhos[minusculo] = valor;
        }
        r.corpo = req.body;
        return r;
    }

    // The scripted reply for a request: the handler's first, then the queue of its method and path.
    RespostaRoteirizada resposta(const RequisicaoRecebida& r) {
        Tratador t;
        {
            std::lock_guard<std::mutex> g(trava);
            recebidas.push_back(r);
            t = tratador;
        }
        if (t) {
            if (auto resposta = t(r)) return *resposta;
        }
        std::lock_guard<std::mutex> g(trava);
        auto it = filas.find({r.metodo, r.caminhoDecodificado});
        if (it == filas.end() || it->second.respostas.empty()) return naoRoteirizado();
        Fila& fila = it->second;
        RespostaRoteirizada resposta = fila.respostas.front();
        if (fila.respostas.size() > 1 || !fila.repete) fila.respostas.pop_front();
        return resposta;
    }

    void atende(const httplib::Request& req, httplib::Response& res) {
        const RespostaRoteirizada r = resposta(registra(req));
        if (r.atrasoMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.atrasoMs));
        if (r.reiniciaConexao) {
            reiniciaConexaoDe(req);
            return;
        }
        res.status = r.status;
        for (const auto& [nome, valor] : r.cabecalhos) res.set_header(nome, valor);
        if (r.derrubaConexao) {
            // A provider that fails before writing makes the server close the connection.
            const size_t anunciado = r.corpo.empty() ? 64 : r.corpo.size();
            res.set_content_provider(anunciado, r.tipoConteudo,
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        // A 1xx, 204 or 304 reply ends at its head, as HTTP has it: a body written after it would
        // be read as the start of the next reply on the kept connection.
        if ((r.status >= 100 && r.status < 200) || r.status == 204 || r.status == 304) return;
        res.set_content(r.corpo, r.tipoConteudo);
    }
};

ServidorFalso::ServidorFalso() : ServidorFalso(0) {}

ServidorFalso::ServidorFalso(int porta) : m_estado(std::make_unique<Estado>()) {
    Estado& e = *m_estado;
    // Every method and path reaches one handler (registered per method, so bodies are read).
    const auto atende = [&e](const httplib::Request& req, httplib::Response& res) { e.atende(req, res); };
    const std::string qualquer = ".*";
    e.servidor.Get(qualquer, atende);
    e.servidor.Post(qualquer, atende);
    e.servidor.Put(qualquer, atende);
    e.servidor.Patch(qualquer, atende);
    e.servidor.Delete(qualquer, atende);
    e.servidor.Options(qualquer, atende);
    // A client that keeps its connection sends every request on it.
    e.servidor.set_keep_alive_max_count(1000000);
    // A reply's head and body go out in separate writes: on a kept connection the body would
    // otherwise wait for the client's delayed acknowledgement of the head (tens of ms a reply).
    e.servidor.set_tcp_nodelay(true);
    e.servidor.new_task_queue = [&e] { return new FilaQueConta(e.aceitas); };
    e.porta = porta == 0 ? e.servidor.bind_to_any_port("127.0.0.1")
                         : (e.servidor.bind_to_port("127.0.0.1", porta) ? porta : -1);
    if (e.porta <= 0) throw std::runtime_error("porta " + std::to_string(porta) + " de 127.0.0.1 indisponível");
    e.linha = std::thread([&e] { e.servidor.listen_after_bind(); });
    while (!e.servidor.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

namespace {
std::function<void()>& acaoAntesDeParar() {
    static std::function<void()> acao;
    return acao;
}
}  // namespace

void ServidorFalso::antesDeParar(std::function<void()> acao) { acaoAntesDeParar() = std::move(acao); }

ServidorFalso::~ServidorFalso() {
    if (acaoAntesDeParar()) acaoAntesDeParar()();
    m_estado->servidor.stop();
    if (m_estado->linha.joinable()) m_estado->linha.join();
}

int ServidorFalso::porta() const { return m_estado->porta; }

std::string ServidorFalso::base() const { return "http://127.0.0.1:" + std::to_string(m_estado->porta); }

void ServidorFalso::responde(const std::string& metodo, const std::string& caminho, RespostaRoteirizada resposta,
                             bool repete) {
    std::lock_guard<std::mutex> g(m_estado->trava);
    Fila& fila = m_estado->filas[{metodo, caminho}];
    fila.respostas.push_back(std::move(resposta));
    fila.repete = repete;
}

void ServidorFalso::trata(Tratador tratador) {
    std::lock_guard<std::mutex> g(m_estado->trava);
    m_estado->tratador = std::move(tratador);
}

std::vector<RequisicaoRecebida> ServidorFalso::recebidas() const {
    std::lock_guard<std::mutex> g(m_estado->trava);
    return m_estado->recebidas;
}

std::size_t ServidorFalso::conexoesAceitas() const { return m_estado->aceitas; }

void ServidorFalso::limpa() {
    std::lock_guard<std::mutex> g(m_estado->trava);
    m_estado->recebidas.clear();
    m_estado->filas.clear();
}

}  // namespace kavro::simulator
