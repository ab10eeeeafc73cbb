#pragma once
// A simulator of the demo whose state can outlive its process: taken as JSON, put back from it,
// and handed over after every request it answers, so that whoever keeps it can write it down.
#include "simulator/ServidorFalso.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <optional>

namespace kavro::simulator {

using EstadoJson = nlohmann::ordered_json;

class SimuladorComEstado {
public:
    using Gravacao = std::function<void(const EstadoJson&)>;

    virtual ~SimuladorComEstado() = default;

    // The reply to one request (the handler given to ServidorFalso::trata); a request of another
    // service passes (nothing). Safe to call from the server's threads.
    virtual std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) = 0;

    // Its state as it stands (the tokens it issued are left out: a restarted service asks for a
    // new login, as the real ones do).
    EstadoJson estado() const;
    // Puts back a state that `estado()` gave. Throws (a std::exception) when `estado` does not
    // read as one, and then nothing changed.
    void restaura(const EstadoJson& estado);
    // From now on `gravacao` gets the state after every request answered, under the simulator's
    // lock: in the order the requests changed it, and before the reply leaves. None by default:
    // a simulator that a test scripts keeps its state in memory only.
    void gravaCom(Gravacao gravacao);

protected:
    // `responde` run under the lock, then the state handed over.
    RespostaRoteirizada respondeEGrava(const std::function<RespostaRoteirizada()>& responde);

    // Both called under the lock. `leEstado` changes nothing unless all of `estado` reads.
    virtual EstadoJson escreveEstado() const = 0;
    virtual void leEstado(const EstadoJson& estado) = 0;

    mutable std::mutex m_mutex;

private:
    Gravacao m_gravacao;
};

}  // namespace kavro::simulator
