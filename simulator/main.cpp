// The demo's simulator of the outside services, on 127.0.0.1 only:
//   kavro_simulator [--port N] [--ravex]
// prints the port it listens on (alone on the first line of its output) and answers until it is
// stopped (SIGTERM or SIGINT). --ravex answers as the Ravex of the demo's company 4.
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorRavex.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace {

struct Opcoes {
    int porta = 0;  // 0: a free port
    bool ravex = false;
};

[[noreturn]] void uso() {
    std::fprintf(stderr, "uso: kavro_simulator [--port N] [--ravex]\n");
    std::exit(2);
}

Opcoes leOpcoes(int argc, char** argv) {
    Opcoes opcoes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ravex") == 0) {
            opcoes.ravex = true;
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

    // The simulator outlives the server that calls it.
    std::unique_ptr<kavro::simulator::SimuladorRavex> ravex;
    std::unique_ptr<kavro::simulator::ServidorFalso> servidor;
    try {
        servidor = std::make_unique<kavro::simulator::ServidorFalso>(opcoes.porta);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavro_simulator: %s\n", e.what());
        return 1;
    }
    if (opcoes.ravex) {
        ravex = std::make_unique<kavro::simulator::SimuladorRavex>(kavro::simulator::configuracaoDemonstracao());
        ravex->instala(*servidor);
    }
    std::printf("%d\n", servidor->porta());
    std::fflush(stdout);
    std::fprintf(stderr, "kavro_simulator: %s em %s\n", opcoes.ravex ? "Ravex" : "nenhum serviço",
                 servidor->base().c_str());
    esperaFim(sinais);
    return 0;
}
