#include "simulator/ArquivoDeEstado.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kavro::simulator {

namespace {

// The layout of the file; a file of another layout is not read.
constexpr int kVersao = 1;

std::string textoDoErro(int erro) { return std::strerror(erro); }

// The file's text; nothing when it does not exist. Throws std::runtime_error when it exists but
// cannot be read.
std::optional<std::string> leTexto(const std::string& caminho) {
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw std::runtime_error(textoDoErro(errno));
    }
    std::string texto;
    std::vector<char> bloco(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, bloco.data(), bloco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int erro = errno;
            ::close(fd);
            throw std::runtime_error(textoDoErro(erro));
        }
        if (n == 0) break;
        texto.append(bloco.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return texto;
}

bool escreveTudo(int fd, const std::string& texto) {
    std::size_t escritos = 0;
    while (escritos < texto.size()) {
        const ssize_t n = ::write(fd, texto.data() + escritos, texto.size() - escritos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        escritos += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `texto` to a new file beside `caminho` and renames it over `caminho`; empty when done,
// else what failed (and nothing is left beside). No fsync: the rename already keeps a killed
// simulator from leaving half a file, and a sync per change would slow every send of the demo.
std::string escreveAoLado(const std::string& caminho, const std::string& texto) {
    std::string provisorio = caminho + ".XXXXXX";
    const int fd = ::mkstemp(provisorio.data());
    if (fd < 0) return textoDoErro(errno);
    const bool escrito = escreveTudo(fd, texto);
    int erro = escrito ? 0 : errno;
    if (::close(fd) != 0 && erro == 0) erro = errno;
    if (erro == 0 && ::rename(provisorio.c_str(), caminho.c_str()) != 0) erro = errno;
    if (erro == 0) return {};
    ::unlink(provisorio.c_str());
    return textoDoErro(erro);
}

std::string envelope(const std::string& servico, const EstadoJson& estado) {
    return EstadoJson{{"servico", servico}, {"versao", kVersao}, {"estado", estado}}.dump(2) + "\n";
}

// The state inside the file's text. Throws when the text is not a state of `servico` of this
// layout (a std::exception saying why).
EstadoJson estadoDoTexto(const std::string& servico, const std::string& texto) {
    const EstadoJson j = EstadoJson::parse(texto);
    if (!j.is_object() || !j.contains("servico") || j["servico"] != servico)
        throw std::runtime_error("não é um estado do " + servico);
    if (!j.contains("versao") || j["versao"] != kVersao)
        throw std::runtime_error("não é da versão " + std::to_string(kVersao) + " do estado");
    return j.at("estado");
}

// The file of one service, as the simulator writes it after each change.
class ArquivoDeEstado {
public:
    ArquivoDeEstado(std::string servico, std::string caminho, RegistroDeEstado registra, std::string gravado)
        : m_servico(std::move(servico)),
          m_caminho(std::move(caminho)),
          m_registra(std::move(registra)),
          m_gravado(std::move(gravado)) {}

    void grava(const EstadoJson& estado) {
        const std::string texto = envelope(m_servico, estado);
        if (texto == m_gravado) return;  // a request that changed nothing
        const std::string erro = escreveAoLado(m_caminho, texto);
        if (erro.empty()) {
            m_gravado = texto;
            if (m_falhando) m_registra("estado do " + m_servico + " gravado de novo em " + m_caminho);
            m_falhando = false;
            return;
        }
        if (!m_falhando)
            m_registra("o estado do " + m_servico + " não pôde ser gravado em " + m_caminho + " (" + erro +
                       "): a próxima execução não verá as mudanças desde então");
        m_falhando = true;
    }

private:
    std::string m_servico;
    std::string m_caminho;
    RegistroDeEstado m_registra;
    std::string m_gravado;  // the text the file holds
    bool m_falhando = false;
};

// Sets an unreadable file aside, so that the next write does not lose it; says where it went.
std::string poeDeLado(const std::string& caminho) {
    const std::string destino = caminho + ".ilegivel";
    if (::rename(caminho.c_str(), destino.c_str()) == 0) return "o arquivo ficou em " + destino;
    return "o arquivo não pôde ser posto de lado (" + textoDoErro(errno) + ")";
}

// Puts back the state written in `caminho`, or says why the simulator starts from its initial one.
void restauraDoArquivo(SimuladorComEstado& simulador, const std::string& servico, const std::string& caminho,
                       const RegistroDeEstado& registra) {
    const std::string inicial = ": começa do estado inicial da demonstração";
    std::optional<std::string> texto;
    try {
        texto = leTexto(caminho);
        if (!texto) {
            registra("nenhum estado do " + servico + " gravado em " + caminho + inicial);
            return;
        }
        simulador.restaura(estadoDoTexto(servico, *texto));
        registra("estado do " + servico + " lido de " + caminho);
    } catch (const std::exception& e) {
        registra("o estado do " + servico + " em " + caminho + " não pôde ser lido (" + e.what() + ")" + inicial + "; " +
                 (texto ? poeDeLado(caminho) : std::string("o arquivo ficou como estava")));
    }
}

}  // namespace

void guardaEstadoEmArquivo(SimuladorComEstado& simulador, const std::string& servico, const std::string& arquivo,
                           RegistroDeEstado registra) {
    restauraDoArquivo(simulador, servico, arquivo, registra);
    auto destino = std::make_shared<ArquivoDeEstado>(servico, arquivo, std::move(registra),
                                                     envelope(servico, simulador.estado()));
    simulador.gravaCom([destino](const EstadoJson& estado) { destino->grava(estado); });
}

}  // namespace kavro::simulator
