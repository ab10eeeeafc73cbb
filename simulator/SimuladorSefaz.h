#pragma once
#include "simulator/ServidorFalso.h"

#include <optional>
#include <string>

namespace kavro::simulator {

// The demo's tax registry behind the document manager's API: GET .../ManagerAPIWeb/nfe/conscad
// answered with the reply file "<digits of CNPJConsCad>.xml" of a folder, as it is. A CNPJ with
// no file gets the registry's "not registered" rejection (status 259); a query without a
// 14-digit CNPJ, its schema rejection (status 215). Other paths are left to the server.
class SimuladorSefaz {
public:
    explicit SimuladorSefaz(std::string pastaRespostas);

    // The reply to one request (the handler given to ServidorFalso::trata); safe from any thread.
    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) const;

    // Makes `servidor` answer as this simulator (the simulator must outlive it).
    void instala(ServidorFalso& servidor) const;

    static constexpr const char* kCaminho = "/ManagerAPIWeb/nfe/conscad";

private:
    std::string m_pasta;
};

}  // namespace kavro::simulator
