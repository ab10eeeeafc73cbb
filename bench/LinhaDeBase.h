#pragma once
// What a benchmark against a fake outside service prints beside its own time: the connections
// the fake accepted, and a baseline of the same run, the stage's requests sent again to the
// same fake by a bare keep-alive loop of Qt's network manager (one manager, one request after
// the other, nothing else done between them).
#include "BenchSupport.h"
#include "simulator/ServidorFalso.h"

#include <vector>

namespace kavro::bench {

// The fake's count of requests and connections at a point; registra fills a stage with what
// came after it.
class MarcaDoFalso {
public:
    explicit MarcaDoFalso(const simulator::ServidorFalso& servidor);
    void registra(EtapaComRequisicoes& etapa) const;

private:
    const simulator::ServidorFalso& m_servidor;
    std::size_t m_requisicoes;
    std::size_t m_conexoes;
};

// Sends each stage's requests again to `servidor` by the bare loop and keeps its seconds as the
// stage's baseline. Run after the stages' checks: the fake answers the repeated requests as it
// answers any, and what it records of them is not the stages'.
void medeLinhasDeBase(const simulator::ServidorFalso& servidor, std::vector<EtapaComRequisicoes>& etapas);

}  // namespace kavro::bench
