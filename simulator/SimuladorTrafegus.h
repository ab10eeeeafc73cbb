#pragma once
#include "simulator/SimuladorComEstado.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kavro::simulator {

struct ConfiguracaoTrafegus {
    // The application code every request must carry in X-App-Trafegus; empty: any three digits.
    std::string codigoAplicacao;
    // Plates Trafegus already knows (found by the vehicle look-up without a send).
    std::set<std::string> veiculosConhecidos;
    // External trip codes (load-list numbers) whose trip Trafegus refuses, with the reason.
    std::map<std::string, std::string> viagensRecusadas;
};

// What the demo's Trafegus company (5, db/demo/40_demo_viagens.sql) meets: one of its vehicles
// is already registered, and the trip of its second demo load list is refused.
ConfiguracaoTrafegus configuracaoTrafegusDemonstracao();

// Trafegus on the loopback fake, under "/trafegus/ws". Every request needs Basic credentials
// (any non-empty user and password: the demo's are fictitious) and the application code; else
// 401 / 403 with an "error" list.
//   GET  veiculo|motorista|ajudante|transportador/{key}  -> {"codigo": ...}, empty when not found
//   POST veiculo|motorista|ajudante|transportador        -> its code ("codigo_veiculo", ...)
//   POST viagem                                           -> {"cod_viagem": ...} or an "error" list
//   PUT  viagem/{cod}/status {"status_viagem":{"id_novo_status":1|2}} -> 201 started / cancelled
// What it registered, its trips and the next code are its state (kept by whoever `gravaCom`
// hands them to; in memory only otherwise).
class SimuladorTrafegus : public SimuladorComEstado {
public:
    explicit SimuladorTrafegus(ConfiguracaoTrafegus configuracao);

    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) override;
    void instala(ServidorFalso& servidor);

    // A trip's state ("criada", "iniciada", "cancelada") by its code; empty when unknown.
    std::string estadoDaViagem(const std::string& codigo) const;
    // The code issued for a registered item ("veiculo", "motorista", "ajudante",
    // "transportador") by its key; empty when unknown.
    std::string codigoDe(const std::string& cadastro, const std::string& chave) const;

private:
    struct Viagem {
        std::string codigoExterno;
        std::string estado;
    };
    EstadoJson escreveEstado() const override;
    void leEstado(const EstadoJson& estado) override;
    RespostaRoteirizada responde(const RequisicaoRecebida& r, const std::vector<std::string>& segmentos);
    RespostaRoteirizada busca(const std::string& cadastro, const std::string& chave);
    RespostaRoteirizada envia(const std::string& cadastro, const std::string& corpo);
    RespostaRoteirizada insereViagem(const std::string& corpo);
    RespostaRoteirizada mudaEstado(const std::string& codigo, const std::string& corpo);
    std::string novoCodigo();

    ConfiguracaoTrafegus m_config;
    long long m_proximo = 880001;
    std::map<std::string, std::map<std::string, std::string>> m_cadastros;  // cadastro -> key -> code
    std::map<std::string, Viagem> m_viagens;
};

}  // namespace kavro::simulator
