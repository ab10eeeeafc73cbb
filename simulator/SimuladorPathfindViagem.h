#pragma once
#include "simulator/SimuladorComEstado.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kavro::simulator {

struct ConfiguracaoPathfindViagem {
    // Route ids whose loading confirmation Pathfind refuses (status 422 with its reason).
    std::set<std::string> rotasRecusadas;
};

// What the demo's Pathfind distributor (company 3, db/demo/40_demo_viagens.sql) meets: the
// route of its second demo load list is refused at the loading confirmation.
ConfiguracaoPathfindViagem configuracaoPathfindDemonstracao();

// Pathfind's trip monitoring API on the loopback fake, under "/pathfind":
//   POST /pathfind/auth/token                      {"operationCode","userCode","uuid"} -> {"token"}
//   POST /pathfind/api/carregamentos               [{"idRoute","pois":[...]}] -> 200 CONFIRMED
//   POST /pathfind/api/rotas/{id}/liberacao        -> 202 PENDING (a confirmed route)
//   GET  /pathfind/api/rotas/{id}/liberacao        -> "status": DONE once released, else its state
//   POST /pathfind/api/rotas/{id}/liberacao/reverter -> REVERTED (released or pending), else 409
// Every api call needs a token it issued (401 otherwise). The routes' states are its state (kept
// by whoever `gravaCom` hands them to; in memory only otherwise).
class SimuladorPathfindViagem : public SimuladorComEstado {
public:
    explicit SimuladorPathfindViagem(ConfiguracaoPathfindViagem configuracao);

    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) override;
    void instala(ServidorFalso& servidor);

    // The route's state ("CONFIRMED", "PENDING", "DONE", "REVERTED"); empty when unknown.
    std::string estadoDaRota(const std::string& idRota) const;

private:
    EstadoJson escreveEstado() const override;
    void leEstado(const EstadoJson& estado) override;
    RespostaRoteirizada responde(const RequisicaoRecebida& r, const std::vector<std::string>& segmentos);
    RespostaRoteirizada token(const std::string& corpo);
    RespostaRoteirizada confirma(const std::string& corpo);
    RespostaRoteirizada libera(const std::string& idRota);
    RespostaRoteirizada consulta(const std::string& idRota);
    RespostaRoteirizada reverte(const std::string& idRota);

    ConfiguracaoPathfindViagem m_config;
    std::set<std::string> m_tokens;
    std::map<std::string, std::string> m_rotas;  // id -> state
};

}  // namespace kavro::simulator
