#pragma once
#include "simulator/SimuladorComEstado.h"

#include <chrono>
#include <functional>
#include <map>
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
    // Billed trips Ravex refuses, by the load list's identifier, with the reason it answers.
    std::map<std::string, std::string> viagensRecusadas;
};

// What the demo data of company 4 expects of Ravex (db/demo): the carriers it knows (one demo
// vehicle's owner is known, another's is not), the product it refuses, the plates of the
// company's vehicles for routes planned before any vehicle was sent, and the billed trip it
// refuses (the second demo load list of db/demo/40_demo_viagens.sql).
ConfiguracaoRavex configuracaoDemonstracao();

// A lenient Ravex on the loopback fake: a password grant gives a token, the lookups answer by
// name, every send is accepted with a new id (the same id when the same thing is sent again),
// the carrier lookup knows the configured CNPJs, and the routes are planned from the orders it
// received. Billed trips keep their deliveries, invoices and items: a trip is found by its
// identifier until it is cancelled, a delivery by its reference point within its trip, and an
// invoice or item is taken only under a delivery or invoice of the trip in the address. What
// it received and issued is its state (kept by whoever `gravaCom` hands it to; in memory only
// otherwise). A request without a token it issued is answered 401; a path it does not know, 404.
class SimuladorRavex : public SimuladorComEstado {
public:
    using Relogio = std::chrono::system_clock;

    explicit SimuladorRavex(ConfiguracaoRavex configuracao);

    // The reply to one request (the handler given to ServidorFalso::trata). Safe to call from
    // the server's threads.
    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) override;

    // Makes `servidor` answer as this simulator (the simulator must outlive it).
    void instala(ServidorFalso& servidor);

    // The clock the routes are planned by (a test moves it).
    void defineRelogio(std::function<Relogio::time_point()> agora);

    // What it received and issued.
    std::optional<std::string> idPedido(const std::string& numero) const;
    std::optional<std::string> idProduto(const std::string& codigo) const;
    std::optional<std::string> idTransportadora(const std::string& cnpj) const;
    std::size_t rotasPlanejadas() const;
    // The billed trip's state by its id: "ativa", "cancelada", or empty when unknown; and how
    // many deliveries, invoices and items it holds.
    std::string estadoViagemFaturada(const std::string& id) const;
    std::size_t entregasDaViagem(const std::string& id) const;
    std::size_t notasDaViagem(const std::string& id) const;
    std::size_t itensDaViagem(const std::string& id) const;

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
    struct Nota {
        std::string entrega;
        std::vector<std::string> itens;
    };
    struct ViagemFaturada {
        std::string identificador;
        bool cancelada = false;
        std::map<std::string, std::string> entregas;  // id -> reference point
        std::map<std::string, Nota> notas;            // id -> invoice
    };
    using Resposta = RespostaRoteirizada;
    using Segmentos = std::vector<std::string>;

    // Written and read in SimuladorRavexEstado.cpp.
    EstadoJson escreveEstado() const override;
    void leEstado(const EstadoJson& estado) override;

    Resposta responde(const RequisicaoRecebida& r);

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
    std::optional<Resposta> viagensFaturadas(const RequisicaoRecebida& r, const Segmentos& s);
    Resposta enviaViagemFaturada(const std::string& corpo);
    Resposta localizaViagemFaturada(const std::string& identificador);
    Resposta localizaEntrega(const std::string& idViagem, const std::string& pontoReferencia);
    Resposta enviaEntrega(const std::string& idViagem, const std::string& corpo);
    Resposta enviaNota(const std::string& idViagem, const std::string& idEntrega, const std::string& corpo);
    Resposta enviaItemNota(const std::string& idViagem, const std::string& idEntrega, const std::string& idNota,
                           const std::string& corpo);
    Resposta cancelaViagemFaturada(const std::string& idViagem, const std::string& corpo);
    Resposta cancelaRoteiro(const std::string& roteiro, bool pedidos);
    const ViagemFaturada* viagem(const std::string& id) const;

    // The id issued for `chave` in `registro`, issued now when there is none.
    std::string idDe(std::map<std::string, std::string>& registro, const std::string& chave);
    std::string novoId();
    void planejaRotas();
    std::string placaDaRota(std::size_t indice) const;
    bool autorizada(const RequisicaoRecebida& r) const;

    ConfiguracaoRavex m_config;
    std::function<Relogio::time_point()> m_agora;
    long long m_proximoId = 70001;
    std::set<std::string> m_tokens;
    std::map<std::string, std::string> m_cidades, m_grupos, m_pontos, m_produtos, m_tiposVeiculo, m_veiculos,
        m_transportadoras, m_idPedidos;
    std::vector<std::string> m_placasRecebidas;
    std::map<std::string, Pedido> m_pedidos;  // by Ravex id
    std::vector<std::string> m_ordemPedidos;  // Ravex ids in the order received
    std::vector<Rota> m_rotas;
    std::map<std::string, ViagemFaturada> m_viagens;  // by Ravex id
};

}  // namespace kavro::simulator
