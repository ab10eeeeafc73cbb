#pragma once
// Where the demo's simulator keeps a service's state from one run to the next: one JSON file per
// service, in the folder the run command gives it.
#include "simulator/SimuladorComEstado.h"

#include <functional>
#include <string>

namespace kavro::simulator {

using RegistroDeEstado = std::function<void(const std::string& linha)>;

// Keeps the state of `simulador` (the service named `servico` in the lines and in the file) in
// the file `arquivo`. Puts back now the state written there; a file that is missing, or that
// does not read as a state of this service, leaves the simulator in its initial state and
// `registra` gets a line saying so (an unreadable file is set aside as "<arquivo>.ilegivel"
// rather than written over). Then, after every request that changed the state, writes it again:
// to a file beside it first, renamed over `arquivo` once whole, so that a simulator killed at
// any moment leaves the last whole state. A write that fails gets one line (until a write
// succeeds again), and the service goes on answering.
void guardaEstadoEmArquivo(SimuladorComEstado& simulador, const std::string& servico, const std::string& arquivo,
                           RegistroDeEstado registra);

}  // namespace kavro::simulator
