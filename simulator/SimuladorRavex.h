#pragma once
#include "simulator/ServidorFalso.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kavro::simulator {

// One resource of the demo's Ravex configuration: the name the plug-in passes and the path
// (appended to the API's address) under which the simulator answers it.
struct RecursoRavex {
    const char* nome;
    const char* metodo;
    const char* caminho;
};

// Every resource the simulator answers, by the names of the demo configuration. The demo's
// INTEGRACAO_RECURSO rows carry the same paths.
const std::vector<RecursoRavex>& recursosRavex();

struct ConfiguracaoRavex {
    // Carriers Ravex knows, by CNPJ/CPF as the suite stores them (punctuation included).
    std::set<std::string> transportadorasConhecidas;
    // A product code Ravex refuses (status 400); empty: every product is accepted.
    std::string produtoRecusado;
    // Plates given to the routes when no vehicle was sent yet.
    std::vector<std::string> placas;
    // Orders per route when the received orders are planned.
    int pedidosPorRota = 3;
};

// What the demo data of company 4 expects of Ravex (db/demo): the carriers it knows (one demo
// vehicle's owner is known, another's is not), the product it refuses, and the plates of the
// company's vehicles for routes planned before any vehicle was sent.
ConfiguracaoRavex configuracaoDemonstracao();

// A lenient Ravex on the loopback fake: a password grant gives a token, the lookups answer by
// name, every send is accepted with a new id (the same id when the same thing is sent again),
// the carrier lookup knows the configured CNPJs, and the routes are planned from the orders it
// received. It remembers what it issued in memory only. A request without a token it issued is
// answered 401; a path it does not know, 404.
class SimuladorRavex {
public:
    using Relogio = std::chrono::system_clock;

    explicit SimuladorRavex(ConfiguracaoRavex configuracao);

    // The reply to one request (the handler given to ServidorFalso::trata). Safe to call from
    // the server's threads.
    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao);

    // Makes `servidor` answer as this simulator (the simulator must outlive it).
    void instala(ServidorFalso& servidor);

    // The clock the routes are planned by (a test moves it).
    void defineRelogio(std::function<Relogio::time_point()> agora);

    // What it received and issued.
    std::optional<std::string> idPedido(const std::string& numero) const;
    std::optional<std::string> idProduto(const std::string& codigo) const;
    std::optional<std::string> idTransportadora(const std::string& cnpj) const;
    std::size_t rotasPlanejadas() const;

private:
    struct Rota {
        std::string id;
        std::string placa;
        std::vector<std::string> pedidos;  // order numbers, in loading order
        double metros = 0;
        Relogio::time_point planejadaEm;
    };
    struct Pedido {
        std::string id;
        std::string numero;
        std::vector<std::string> itens;
        bool roteirizado = false;
    };
    using Resposta = RespostaRoteirizada;
    using Segmentos = std::vector<std::string>;

    Resposta token(const RequisicaoRecebida& r);
    Resposta estado(const RequisicaoRecebida& r);
    Resposta cidade(const RequisicaoRecebida& r);
    Resposta grupoReferencia(const std::string& corpo);
    Resposta pontoReferencia(const std::string& corpo);
    Resposta produto(const std::string& corpo);
    Resposta pedido(const std::string& corpo);
    Resposta itemPedido(const std::string& idPedido, const std::string& corpo);
    Resposta tipoVeiculo(const std::string& corpo);
    Resposta transportadora(const RequisicaoRecebida& r);
    Resposta veiculo(const std::string& corpo);
    Resposta rotas(const RequisicaoRecebida& r);
    Resposta itensRota(const std::string& idRota);
    std::optional<Resposta> painelOculto(const std::string& metodo, const Segmentos& s);

    // The id issued for `chave` in `registro`, issued now when there is none.
    std::string idDe(std::map<std::string, std::string>& registro, const std::string& chave);
    std::string novoId();
    void planejaRotas();
    std::string placaDaRota(std::size_t indice) const;
    bool autorizada(const RequisicaoRecebida& r) const;

    ConfiguracaoRavex m_config;
    mutable std::mutex m_mutex;
    std::function<Relogio::time_point()> m_agora;
    long long m_proximoId = 70001;
    std::set<std::string> m_tokens;
    std::map<std::string, std::string> m_cidades, m_grupos, m_pontos, m_produtos, m_tiposVeiculo, m_veiculos,
        m_transportadoras, m_idPedidos;
    std::vector<std::string> m_placasRecebidas;
    std::map<std::string, Pedido> m_pedidos;  // by Ravex id
    std::vector<std::string> m_ordemPedidos;  // Ravex ids in the order received
    std::vector<Rota> m_rotas;
};

}  // namespace kavro::simulator
