// The demo's simulator of the outside services, on 127.0.0.1 only:
//   kavro_simulator [--port N] [--ravex] [--pathfind] [--trafegus] [--trafegus-app NNN] [--apisul]
//                   [--demo DIR]
// prints the port it listens on (alone on the first line of its output) and answers until it is
// stopped (SIGTERM or SIGINT). --ravex answers as the Ravex of the demo's company 4 (routes and
// billed trips); --pathfind as the Pathfind trip monitoring of company 3; --trafegus as the
// Trafegus of company 5 (--trafegus-app: the application code it expects, else any three
// digits); --apisul as the ApisulLog risk-management service of company 6; --demo DIR answers as
// the tax registry (DIR/sefaz), the postal-code service (DIR/cep/ceps.tsv) and the Visilog route
// service (DIR/visilog/rotas.json) of the demo.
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
};

[[noreturn]] void uso() {
    std::fprintf(stderr,
                 "uso: kavro_simulator [--port N] [--ravex] [--pathfind] [--trafegus] [--trafegus-app NNN] [--apisul] "
                 "[--demo DIR]\n");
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
