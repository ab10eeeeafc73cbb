/*
 * Guards a simulator's state with one mutex, held for the whole of each operation, so that no
 * snapshot sees a request half done.
 */
#include "simulator/SimuladorComEstado.h"

namespace kavro::simulator {

EstadoJson SimuladorComEstado::estado() const {
    std::lock_guard trava(m_mutex);
    return escreveEstado();
}

void SimuladorComEstado::restaura(const EstadoJson& estado) {
    std::lock_guard trava(m_mutex);
    leEstado(estado);
}

void SimuladorComEstado::gravaCom(Gravacao gravacao) {
    std::lock_guard trava(m_mutex);
    m_gravacao = std::move(gravacao);
}

RespostaRoteirizada SimuladorComEstado::respondeEGrava(const std::function<RespostaRoteirizada()>& responde) {
    std::lock_guard trava(m_mutex);
    RespostaRoteirizada resposta = responde();
    // Uses escreveEstado, not estado(), which would lock the mutex again.
    if (m_gravacao) m_gravacao(escreveEstado());
    return resposta;
}

}  // namespace kavro::simulator
