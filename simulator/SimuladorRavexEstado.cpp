// What the Ravex simulator keeps from one run of the demo to the next: the ids it issued for
// what it received, the orders and the routes planned from them, and the billed trips with
// their deliveries and invoices. The tokens are left out (a restarted service asks for a new
// login). The order registry is not written: it is the orders' numbers and ids.
#include "simulator/SimuladorRavex.h"

#include <stdexcept>

namespace kavro::simulator {

namespace {

using Registro = std::map<std::string, std::string>;
using Textos = std::vector<std::string>;

// A failed check ends the load by exception; leEstado runs all its checks before it assigns a
// member, so a refused state leaves the simulator as it was.
void exige(bool condicao, const std::string& motivo) {
    if (!condicao) throw std::runtime_error(motivo);
}

// An absent name already throws in at(); the check that follows refuses a value of the wrong kind,
// with `lista` choosing array or object. The reference points into `objeto`, which must outlive
// its use.
const EstadoJson& membro(const EstadoJson& objeto, const char* nome, bool lista) {
    const EstadoJson& m = objeto.at(nome);
    exige(lista ? m.is_array() : m.is_object(), std::string(nome) + (lista ? " não é uma lista" : " não é um objeto"));
    return m;
}

// The cast drops what is finer than a millisecond, so a planning time read back may be slightly
// earlier than the one held before.
long long milissegundos(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

EstadoJson SimuladorRavex::escreveEstado() const {
    // leEstado looks these seven maps up under the same names: a key renamed here must be renamed
    // there too, or the load throws.
    const EstadoJson registros{{"cidades", m_cidades},   {"grupos", m_grupos},
                               {"pontos", m_pontos},     {"produtos", m_produtos},
                               {"tiposVeiculo", m_tiposVeiculo}, {"veiculos", m_veiculos},
                               {"transportadoras", m_transportadoras}};
    EstadoJson pedidos = EstadoJson::array();
    // Walking the order list, not the map, makes the array carry the sequence that leEstado
    // rebuilds. at() throws if a listed id has no order.
    for (const std::string& id : m_ordemPedidos) {
        const Pedido& p = m_pedidos.at(id);
        pedidos.push_back(EstadoJson{{"id", p.id}, {"numero", p.numero}, {"itens", p.itens}, {"roteirizado", p.roteirizado}});
    }
    EstadoJson rotas = EstadoJson::array();
    for (const Rota& rota : m_rotas)
        rotas.push_back(EstadoJson{{"id", rota.id},
                                   {"placa", rota.placa},
                                   {"pedidos", rota.pedidos},
                                   {"metros", rota.metros},
                                   {"planejadaEmMs", milissegundos(rota.planejadaEm)}});
    // Made an object explicitly: with no trips it is written as {} and not as null, which membro
    // would refuse on the next load. The arrays above and the invoices below follow the same rule.
    EstadoJson viagens = EstadoJson::object();
    for (const auto& [id, v] : m_viagens) {
        EstadoJson notas = EstadoJson::object();
        for (const auto& [idNota, nota] : v.notas) notas[idNota] = EstadoJson{{"entrega", nota.entrega}, {"itens", nota.itens}};
        viagens[id] = EstadoJson{
            {"identificador", v.identificador}, {"cancelada", v.cancelada}, {"entregas", v.entregas}, {"notas", notas}};
    }
    return EstadoJson{{"proximoId", m_proximoId}, {"registros", registros},     {"placasRecebidas", m_placasRecebidas},
                      {"pedidos", pedidos},       {"rotas", rotas},      {"viagens", viagens}};
}

// Everything is read into locals first and moved into the members at the end, so an exception from
// a missing key, a wrong type or a failed check changes nothing.
void SimuladorRavex::leEstado(const EstadoJson& estado) {
    const long long proximoId = estado.at("proximoId").get<long long>();
    exige(proximoId > 0, "próximo id inválido");

    const EstadoJson& registros = membro(estado, "registros", false);
    auto cidades = registros.at("cidades").get<Registro>();
    auto grupos = registros.at("grupos").get<Registro>();
    auto pontos = registros.at("pontos").get<Registro>();
    auto produtos = registros.at("produtos").get<Registro>();
    auto tiposVeiculo = registros.at("tiposVeiculo").get<Registro>();
    auto veiculos = registros.at("veiculos").get<Registro>();
    auto transportadoras = registros.at("transportadoras").get<Registro>();
    auto placas = estado.at("placasRecebidas").get<Textos>();

    std::map<std::string, Pedido> pedidos;
    Textos ordem;
    Registro idPedidos;
    for (const EstadoJson& p : membro(estado, "pedidos", true)) {
        Pedido pedido{p.at("id").get<std::string>(), p.at("numero").get<std::string>(), p.at("itens").get<Textos>(),
                      p.at("roteirizado").get<bool>()};
        // Both the id and the number must be new. With {id "7", numero "100"} read, {id "8",
        // numero "100"} is refused by its number, since the number-to-id map can hold only one id
        // for "100".
        exige(!pedido.id.empty() && !pedidos.count(pedido.id) && !idPedidos.count(pedido.numero),
              "pedido " + pedido.numero + " repetido ou sem id");
        idPedidos[pedido.numero] = pedido.id;
        ordem.push_back(pedido.id);
        // This stays last in the loop: the move empties `pedido`, whose id and number the lines
        // above still copy.
        pedidos[pedido.id] = std::move(pedido);
    }

    std::vector<Rota> rotas;
    for (const EstadoJson& r : membro(estado, "rotas", true)) {
        Rota rota;
        rota.id = r.at("id").get<std::string>();
        rota.placa = r.at("placa").get<std::string>();
        rota.pedidos = r.at("pedidos").get<Textos>();
        rota.metros = r.at("metros").get<double>();
        // The inverse of milissegundos: a stored 1500 becomes the instant 1.5 seconds after the
        // epoch.
        rota.planejadaEm = Relogio::time_point(std::chrono::milliseconds(r.at("planejadaEmMs").get<long long>()));
        rotas.push_back(std::move(rota));
    }

    std::map<std::string, ViagemFaturada> viagens;
    const EstadoJson& viagensLidas = membro(estado, "viagens", false);
    // Iterators are used because the trip's id is the member's key, not a field of its value.
    for (auto it = viagensLidas.begin(); it != viagensLidas.end(); ++it) {
        ViagemFaturada v;
        v.identificador = it->at("identificador").get<std::string>();
        v.cancelada = it->at("cancelada").get<bool>();
        v.entregas = it->at("entregas").get<Registro>();
        const EstadoJson& notas = membro(*it, "notas", false);
        for (auto n = notas.begin(); n != notas.end(); ++n) {
            Nota nota{n->at("entrega").get<std::string>(), n->at("itens").get<Textos>()};
            // The deliveries must be read before this check. If the trip has only delivery "E1",
            // an invoice that names "E2" ends the whole load.
            exige(v.entregas.count(nota.entrega) > 0, "nota " + n.key() + " de uma entrega que a viagem não tem");
            v.notas[n.key()] = std::move(nota);
        }
        viagens[it.key()] = std::move(v);
    }

    // The members change only from here on, after the last check. The orders, their sequence and
    // the number-to-id map come from one list and must be replaced together to stay in agreement.
    m_proximoId = proximoId;
    m_cidades = std::move(cidades);
    m_grupos = std::move(grupos);
    m_pontos = std::move(pontos);
    m_produtos = std::move(produtos);
    m_tiposVeiculo = std::move(tiposVeiculo);
    m_veiculos = std::move(veiculos);
    m_transportadoras = std::move(transportadoras);
    m_placasRecebidas = std::move(placas);
    m_pedidos = std::move(pedidos);
    m_ordemPedidos = std::move(ordem);
    m_idPedidos = std::move(idPedidos);
    m_rotas = std::move(rotas);
    m_viagens = std::move(viagens);
}

}  // namespace kavro::simulator
