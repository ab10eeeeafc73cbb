// The demo's simulator of the outside services, on 127.0.0.1 only:
//   kavro_simulator [--port N] [--ravex] [--pathfind] [--trafegus] [--trafegus-app NNN] [--apisul]
//                   [--demo DIR] [--state DIR]
// prints the port it listens on (alone on the first line of its output) and answers until it is
// stopped (SIGTERM or SIGINT). --ravex answers as the Ravex of the demo's company 4 (routes and
// billed trips); --pathfind as the Pathfind trip monitoring of company 3; --trafegus as the
// Trafegus of company 5 (--trafegus-app: the application code it expects, else any three
// digits); --apisul as the ApisulLog risk-management service of company 6; --demo DIR answers as
// the tax registry (DIR/sefaz), the postal-code service (DIR/cep/ceps.tsv) and the Visilog route
// service (DIR/visilog/rotas.json) of the demo. --state DIR keeps what Ravex, Pathfind, Trafegus
// and ApisulLog received and issued in DIR (a file per service, created when missing), read at
// start and written after every change, so that the next run finds it; without it they forget it
// when they stop (the tests' simulators never share a state). Its lines go to the standard error.
#include "simulator/ArquivoDeEstado.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorApisul.h"
#include "simulator/SimuladorCep.h"
#include "simulator/SimuladorPathfindViagem.h"
#include "simulator/SimuladorRavex.h"
#include "simulator/SimuladorSefaz.h"
#include "simulator/SimuladorTrafegus.h"
#include "simulator/SimuladorVisilog.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

struct Opcoes {
    int porta = 0;  // 0: a free port
    bool ravex = false;
    bool pathfind = false;
    bool trafegus = false;
    std::string codigoAplicacaoTrafegus;  // empty: any three digits
    bool apisul = false;
    std::string demo;  // the demo's folder of reply files; empty: no file-served service
    std::string estado;  // the folder of the services' state; empty: kept in memory only
};

[[noreturn]] void uso() {
    std::fprintf(stderr,
                 "uso: kavro_simulator [--port N] [--ravex] [--pathfind] [--trafegus] [--trafegus-app NNN] [--apisul] "
                 "[--demo DIR] [--state DIR]\n");
    std::exit(2);
}

Opcoes leOpcoes(int argc, char** argv) {
    Opcoes opcoes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ravex") == 0) {
            opcoes.ravex = true;
        } else if (std::strcmp(argv[i], "--pathfind") == 0) {
            opcoes.pathfind = true;
        } else if (std::strcmp(argv[i], "--trafegus") == 0) {
            opcoes.trafegus = true;
        } else if (std::strcmp(argv[i], "--trafegus-app") == 0 && i + 1 < argc) {
            opcoes.codigoAplicacaoTrafegus = argv[++i];
        } else if (std::strcmp(argv[i], "--apisul") == 0) {
            opcoes.apisul = true;
        } else if (std::strcmp(argv[i], "--demo") == 0 && i + 1 < argc) {
            opcoes.demo = argv[++i];
        } else if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            opcoes.estado = argv[++i];
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* fim = nullptr;
            long porta = std::strtol(argv[++i], &fim, 10);
            if (*fim != '\0' || porta < 0 || porta > 65535) uso();
            opcoes.porta = static_cast<int>(porta);
        } else {
            uso();
        }
    }
    return opcoes;
}

// The services asked for, each answering its own paths; a request no service takes is left to
// the server (404).
struct Servicos {
    std::unique_ptr<kavro::simulator::SimuladorRavex> ravex;
    std::unique_ptr<kavro::simulator::SimuladorSefaz> sefaz;
    std::unique_ptr<kavro::simulator::SimuladorCep> cep;
    std::unique_ptr<kavro::simulator::SimuladorVisilog> visilog;
    std::unique_ptr<kavro::simulator::SimuladorPathfindViagem> pathfind;
    std::unique_ptr<kavro::simulator::SimuladorTrafegus> trafegus;
    std::unique_ptr<kavro::simulator::SimuladorApisul> apisul;

    std::optional<kavro::simulator::RespostaRoteirizada> atende(const kavro::simulator::RequisicaoRecebida& r) {
        if (sefaz)
            if (auto resposta = sefaz->atende(r)) return resposta;
        if (cep)
            if (auto resposta = cep->atende(r)) return resposta;
        if (visilog)
            if (auto resposta = visilog->atende(r)) return resposta;
        if (pathfind)
            if (auto resposta = pathfind->atende(r)) return resposta;
        if (trafegus)
            if (auto resposta = trafegus->atende(r)) return resposta;
        if (apisul)
            if (auto resposta = apisul->atende(r)) return resposta;
        // Ravex answers every path it does not know as Ravex would: asked last.
        if (ravex)
            if (auto resposta = ravex->atende(r)) return resposta;
        return std::nullopt;
    }
    std::string nomes() const {
        std::string n;
        for (auto [ativo, nome] : {std::pair{bool(ravex), "Ravex"}, std::pair{bool(sefaz), "Sefaz"},
                                   std::pair{bool(cep), "CEP"}, std::pair{bool(visilog), "Visilog"},
                                   std::pair{bool(pathfind), "Pathfind"}, std::pair{bool(trafegus), "Trafegus"},
                                   std::pair{bool(apisul), "ApisulLog"}})
            if (ativo) n += (n.empty() ? "" : ", ") + std::string(nome);
        return n.empty() ? "nenhum serviço" : n;
    }
};

// Reads the demo's reply files; throws when one cannot be read.
Servicos criaServicos(const Opcoes& opcoes) {
    using namespace kavro::simulator;
    Servicos s;
    if (opcoes.ravex) s.ravex = std::make_unique<SimuladorRavex>(configuracaoDemonstracao());
    if (opcoes.pathfind) s.pathfind = std::make_unique<SimuladorPathfindViagem>(configuracaoPathfindDemonstracao());
    if (opcoes.trafegus) {
        ConfiguracaoTrafegus trafegus = configuracaoTrafegusDemonstracao();
        trafegus.codigoAplicacao = opcoes.codigoAplicacaoTrafegus;
        s.trafegus = std::make_unique<SimuladorTrafegus>(std::move(trafegus));
    }
    if (opcoes.apisul) s.apisul = std::make_unique<SimuladorApisul>(configuracaoApisulDemonstracao());
    if (!opcoes.demo.empty()) {
        s.sefaz = std::make_unique<SimuladorSefaz>(opcoes.demo + "/sefaz");
        ConfiguracaoCep cep;
        cep.enderecos = leTabelaCep(opcoes.demo + "/cep/ceps.tsv");
        s.cep = std::make_unique<SimuladorCep>(std::move(cep));
        s.visilog = std::make_unique<SimuladorVisilog>(leRotasVisilog(opcoes.demo + "/visilog/rotas.json"));
    }
    return s;
}

void registra(const std::string& linha) { std::fprintf(stderr, "kavro_simulator: %s\n", linha.c_str()); }

// The services that remember what they received keep it in `pasta`, one file each. A folder
// that cannot be made is said, and every write then says it failed: the services still answer.
void guardaEstados(Servicos& s, const std::string& pasta) {
    using kavro::simulator::guardaEstadoEmArquivo;
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    if (erro) registra("a pasta do estado " + pasta + " não pôde ser criada (" + erro.message() + ")");
    if (s.ravex) guardaEstadoEmArquivo(*s.ravex, "Ravex", pasta + "/ravex.json", registra);
    if (s.pathfind) guardaEstadoEmArquivo(*s.pathfind, "Pathfind", pasta + "/pathfind.json", registra);
    if (s.trafegus) guardaEstadoEmArquivo(*s.trafegus, "Trafegus", pasta + "/trafegus.json", registra);
    if (s.apisul) guardaEstadoEmArquivo(*s.apisul, "ApisulLog", pasta + "/apisul.json", registra);
}

// Waits for SIGTERM or SIGINT (blocked first, so the server's threads never take them).
void esperaFim(sigset_t& sinais) {
    int sinal = 0;
    sigwait(&sinais, &sinal);
}

}  // namespace

int main(int argc, char** argv) {
    const Opcoes opcoes = leOpcoes(argc, argv);
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    // The services outlive the server that calls them.
    Servicos servicos;
    std::unique_ptr<kavro::simulator::ServidorFalso> servidor;
    try {
        servicos = criaServicos(opcoes);
        if (!opcoes.estado.empty()) guardaEstados(servicos, opcoes.estado);
        servidor = std::make_unique<kavro::simulator::ServidorFalso>(opcoes.porta);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavro_simulator: %s\n", e.what());
        return 1;
    }
    servidor->trata([&servicos](const kavro::simulator::RequisicaoRecebida& r) { return servicos.atende(r); });
    std::printf("%d\n", servidor->porta());
    std::fflush(stdout);
    std::fprintf(stderr, "kavro_simulator: %s em %s\n", servicos.nomes().c_str(), servidor->base().c_str());
    esperaFim(sinais);
    return 0;
}
