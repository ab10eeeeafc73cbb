#pragma once
// What the trip tests read back: the requests the fake received (method and path), the lines an
// action added to the screen's progress log, and a line as the screen writes it.
#include "monitoring/core/LinhasLog.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "simulator/ServidorFalso.h"

#include <QColor>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace kavro::test::monitoramento {

struct Chamada {
    std::string metodo;
    std::string caminho;
    bool operator==(const Chamada&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Chamada& c) { return os << c.metodo << ' ' << c.caminho; }

// Every request the fake received, in order.
inline std::vector<Chamada> chamadasRecebidas(const simulator::ServidorFalso& servidor) {
    std::vector<Chamada> c;
    for (const auto& r : servidor.recebidas()) c.push_back({r.metodo, r.caminho});
    return c;
}

// The progress log's lines from the `inicio`-th on: those an action added.
inline std::vector<LinhaTela> linhasAPartirDe(const monitoring::TF_IntegracaoMonitoramentoViagens& tela,
                                              std::size_t inicio) {
    const auto todas = linhasDoLog(*tela.memoRetorno);
    return std::vector<LinhaTela>(todas.begin() + static_cast<std::ptrdiff_t>(std::min(inicio, todas.size())),
                                  todas.end());
}

// A line as the panel writes it: bold unless black.
inline LinhaTela linha(const QString& texto, const QColor& cor) {
    return {texto, cor.name(), cor != monitoring::corPreta()};
}

}  // namespace kavro::test::monitoramento
