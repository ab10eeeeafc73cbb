#pragma once
#include "simulator/ServidorFalso.h"

#include <optional>
#include <string>

namespace kavro::simulator {

// The demo's route reply (db/demo/visilog/rotas.json): the JSON text Visilog's getRotasPer
// returns. Throws std::runtime_error when the file cannot be read.
std::string leRotasVisilog(const std::string& arquivo);

// Visilog's route service on the loopback fake: POST on its SOAP path, document/literal.
// getRotasPer (SOAPAction "http://tempuri.org/getRotasPer", a body holding the operation with
// its SeacAut) is answered with the routes given, whatever the period asked; any other action or
// body is answered with a SOAP fault and status 500, as the service does. Other paths pass.
class SimuladorVisilog {
public:
    static constexpr const char* kCaminho = "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx";

    explicit SimuladorVisilog(std::string rotas);

    // The reply to one request (the handler given to ServidorFalso::trata).
    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) const;

    // Makes `servidor` answer as this simulator (the simulator must outlive it).
    void instala(ServidorFalso& servidor) const;

    // The envelope of a getRotasPer answer carrying `resultado` (written escaped).
    static std::string envelopeRotas(const std::string& resultado);

private:
    std::string m_rotas;
};

}  // namespace kavro::simulator
