/*
 * Plays the Trafegus service in memory: it registers vehicles, drivers, helpers and carriers,
 * accepts trips that refer to them, and starts or cancels those trips. A request passes the path
 * prefix, then the credentials, then the application code, and only then reaches the handler for
 * its route. The handlers share the registries, the trips and one code counter, and these three
 * are what the saved state holds. A trip can be inserted only after its carrier, vehicles and
 * drivers are registered, and its state can change only through the code that the insertion
 * returned.
 */
#include "simulator/SimuladorTrafegus.h"

#include "simulator/CaminhoRest.h"
#include "simulator/RespostaJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kavro::simulator {

namespace {

using Json = nlohmann::ordered_json;

// The message is wrapped in a one-element list, the same shape insereViagem uses for the refusals
// it sends with status 200.
RespostaRoteirizada erro(int status, const std::string& mensagem) {
    return respostaJson(status, Json{{"error", Json::array({mensagem})}});
}

// One registry of the service: its path, the member a send wraps its item in, the field holding
// the item's key, the key of the code a send answers and how the item is named to a user.
struct Cadastro {
    // Serves both as the path segment and as the member that envia looks for in the body.
    const char* caminho;
    const char* campoChave;
    // Used only in the reply to a send; a look-up answers under "codigo" whatever the registry.
    const char* chaveCodigo;
    const char* nome;
};

// The keys decide which paths responde treats as registries and which registry names leEstado
// accepts, so removing one makes a saved state that contains it unreadable.
const std::map<std::string, Cadastro> kCadastros = {
    {"veiculo", {"veiculo", "placa", "codigo_veiculo", "Veículo"}},
    {"motorista", {"motorista", "cpf_motorista", "codigo_motorista", "Motorista"}},
    {"ajudante", {"ajudante", "cpf_ajudante", "codigo_embarcador", "Ajudante"}},
    {"transportador", {"transportador", "documento_transportador", "codigo_transportador", "Transportador"}},
};

// "007" passes; "7" and "12a" do not.
bool tresDigitos(const std::string& s) {
    return s.size() == 3 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The states a trip can be in (see mudaEstado).
bool estadoDeViagem(const std::string& estado) {
    // These must match the texts insereViagem and mudaEstado store, or a state saved by one run is
    // refused by the next.
    return estado == "criada" || estado == "iniciada" || estado == "cancelada";
}

}  // namespace

ConfiguracaoTrafegus configuracaoTrafegusDemonstracao() {
    ConfiguracaoTrafegus c;
    c.veiculosConhecidos = {"PRM3C41"};
    c.viagensRecusadas = {{"9104", "Viagem 9104 recusada: valor da carga acima do limite do PGR sem escolta armada"}};
    return c;
}

SimuladorTrafegus::SimuladorTrafegus(ConfiguracaoTrafegus configuracao) : m_config(std::move(configuracao)) {
    // The counter already has its initial value when this body runs, so the demo's single known
    // plate gets 880001 and the next item or trip 880002.
    for (const std::string& placa : m_config.veiculosConhecidos) m_cadastros["veiculo"][placa] = novoCodigo();
}

void SimuladorTrafegus::instala(ServidorFalso& servidor) {
    // The handler keeps a pointer to this object, which must therefore outlive the server's use of
    // it.
    servidor.trata([this](const RequisicaoRecebida& r) { return atende(r); });
}

EstadoJson SimuladorTrafegus::escreveEstado() const {
    EstadoJson viagens = EstadoJson::object();
    for (const auto& [codigo, v] : m_viagens)
        viagens[codigo] = EstadoJson{{"codigoExterno", v.codigoExterno}, {"estado", v.estado}};
    // The configuration is not part of the state: refused trips and the application code come from
    // the constructor on every run.
    return EstadoJson{{"proximoCodigo", m_proximo}, {"cadastros", m_cadastros}, {"viagens", viagens}};
}

// The members are replaced only after everything was read and checked. The replacement is
// complete: the codes the constructor gave to known vehicles are dropped too, so such a plate
// stays known only if the state holds it.
void SimuladorTrafegus::leEstado(const EstadoJson& estado) {
    const long long proximo = estado.at("proximoCodigo").get<long long>();
    if (proximo < 1) throw std::runtime_error("próximo código inválido");
    auto cadastros = estado.at("cadastros").get<std::map<std::string, std::map<std::string, std::string>>>();
    for (const auto& [cadastro, itens] : cadastros)
        if (!kCadastros.count(cadastro)) throw std::runtime_error("cadastro desconhecido \"" + cadastro + "\"");
    const EstadoJson& lidas = estado.at("viagens");
    if (!lidas.is_object()) throw std::runtime_error("viagens não é um objeto");
    std::map<std::string, Viagem> viagens;
    for (auto it = lidas.begin(); it != lidas.end(); ++it) {
        Viagem viagem{it->at("codigoExterno").get<std::string>(), it->at("estado").get<std::string>()};
        if (!estadoDeViagem(viagem.estado))
            throw std::runtime_error("viagem " + it.key() + " no estado desconhecido \"" + viagem.estado + "\"");
        viagens.emplace(it.key(), std::move(viagem));
    }
    m_proximo = proximo;
    m_cadastros = std::move(cadastros);
    m_viagens = std::move(viagens);
}

// Returns the current number and then advances it. Items and trips draw from the same counter, so
// they do not share a code.
std::string SimuladorTrafegus::novoCodigo() { return std::to_string(m_proximo++); }

std::string SimuladorTrafegus::estadoDaViagem(const std::string& codigo) const {
    // The state is returned as a copy, so it stays usable after the lock is released.
    std::lock_guard trava(m_mutex);
    auto it = m_viagens.find(codigo);
    return it == m_viagens.end() ? std::string() : it->second.estado;
}

std::string SimuladorTrafegus::codigoDe(const std::string& cadastro, const std::string& chave) const {
    std::lock_guard trava(m_mutex);
    // Looked up with find, because operator[] would add an empty registry for an unknown name and
    // is not allowed in a const method.
    auto c = m_cadastros.find(cadastro);
    if (c == m_cadastros.end()) return {};
    auto it = c->second.find(chave);
    return it == c->second.end() ? std::string() : it->second;
}

std::optional<RespostaRoteirizada> SimuladorTrafegus::atende(const RequisicaoRecebida& r) {
    const auto s = segmentosDoCaminho(r);
    // The size is tested before the segments are read. Paths outside the prefix are declined
    // without an answer, so another handler can take them.
    if (s.size() < 2 || s[0] != "trafegus" || s[1] != "ws") return std::nullopt;
    return respondeEGrava([&] { return responde(r, s); });
}

RespostaRoteirizada SimuladorTrafegus::responde(const RequisicaoRecebida& r, const std::vector<std::string>& s) {
    const auto credenciais = credenciaisBasicas(r);
    if (!credenciais || credenciais->first.empty() || credenciais->second.empty())
        return erro(401, "Usuário ou senha inválidos");
    const std::string aplicacao = cabecalho(r, "x-app-trafegus");
    // The three-digit form is required even when a code is configured, so a configured code must
    // itself have three digits to be matched.
    if (!tresDigitos(aplicacao) || (!m_config.codigoAplicacao.empty() && aplicacao != m_config.codigoAplicacao))
        return erro(403, "Aplicação não autorizada");

    const std::string& m = r.metodo;
    // A known registry with another method or number of segments falls through to the 404 at the
    // end; for example, POST with a key in the path.
    if (s.size() >= 3 && kCadastros.count(s[2])) {
        if (m == "GET" && s.size() == 4) return busca(s[2], s[3]);
        if (m == "POST" && s.size() == 3) return envia(s[2], r.corpo);
    }
    if (m == "POST" && casaCaminho(s, {"trafegus", "ws", "viagem"})) return insereViagem(r.corpo);
    if (m == "PUT" && casaCaminho(s, {"trafegus", "ws", "viagem", "*", "status"})) return mudaEstado(s[3], r.corpo);
    return erro(404, "Recurso não encontrado");
}

RespostaRoteirizada SimuladorTrafegus::busca(const std::string& cadastro, const std::string& chave) {
    const Cadastro& c = kCadastros.at(cadastro);
    // The first look-up in a registry creates it empty, and it may then appear as {} in the saved
    // state, which leEstado accepts.
    auto& registro = m_cadastros[cadastro];
    auto it = registro.find(chave);
    // Not found: the code is there, empty (a reply without it is malformed to the plug-in).
    if (it == registro.end())
        return respostaJson(200,
            Json{{"codigo", ""}, {"mensagem", Json::array({std::string(c.nome) + " " + chave + " não encontrado"})}});
    // The key is echoed under the registry's own field: for a vehicle,
    // {"codigo":"880001","placa":"PRM3C41"}.
    return respostaJson(200, Json{{"codigo", it->second}, {c.campoChave, chave}});
}

// The body is {"<registry>": [ {item} ]}; the item's key field must be filled.
RespostaRoteirizada SimuladorTrafegus::envia(const std::string& cadastro, const std::string& corpo) {
    const Cadastro& c = kCadastros.at(cadastro);
    // With exceptions off, malformed JSON gives a discarded value that is not an object, so it
    // ends in the 400 below.
    const Json j = Json::parse(corpo, nullptr, false);
    // The default iterator only fills the type; the test below checks is_object() first, so it is
    // never compared or dereferenced.
    auto lista = j.is_object() ? j.find(c.caminho) : Json::const_iterator();
    if (!j.is_object() || lista == j.end() || !lista->is_array() || lista->size() != 1 || !(*lista)[0].is_object())
        return erro(400, std::string("Informe \"") + c.caminho + "\" com um cadastro");
    const std::string chave = textoJson((*lista)[0], c.campoChave);
    if (chave.empty()) return erro(400, std::string("Campo ") + c.campoChave + " obrigatório");
    auto& registro = m_cadastros[cadastro];
    auto it = registro.find(chave);
    // Sending the same key again returns the code it already has and uses no new number. Only the
    // key and its code are kept from the item.
    const std::string codigo = it == registro.end() ? (registro[chave] = novoCodigo()) : it->second;
    return respostaJson(200,
        Json{{c.chaveCodigo, codigo}, {"mensagem", Json::array({std::string(c.nome) + " cadastrado"})}});
}

// A trip needs its carrier, vehicles and drivers registered first.
RespostaRoteirizada SimuladorTrafegus::insereViagem(const std::string& corpo) {
    const Json j = Json::parse(corpo, nullptr, false);
    auto lista = j.is_object() ? j.find("viagem") : Json::const_iterator();
    if (!j.is_object() || lista == j.end() || !lista->is_array() || lista->size() != 1 || !(*lista)[0].is_object())
        return erro(400, "Informe \"viagem\" com uma viagem");
    const Json& v = (*lista)[0];
    const std::string externo = textoJson(v, "viag_codigo_externo");
    // A body of the wrong shape gets 400 above; from here on a refusal is a 200 with an "error"
    // list, so the status alone does not tell whether the trip was accepted.
    if (externo.empty())
        return respostaJson(200, Json{{"error", Json::array({"Campo viag_codigo_externo obrigatório"})}});
    // Tested before the registries, so a listed trip gets its configured reason even when its
    // carrier is not registered.
    if (auto recusa = m_config.viagensRecusadas.find(externo); recusa != m_config.viagensRecusadas.end())
        return respostaJson(200, Json{{"error", Json::array({recusa->second})}});
    const std::string transportador = textoJson(v, "documento_transportador");
    if (!m_cadastros["transportador"].count(transportador))
        return respostaJson(200, Json{{"error", Json::array({"Transportador " + transportador + " não cadastrado"})}});
    // Both lists must be proved present before the loops below: operator[] on a const JSON object
    // has undefined behaviour for a missing key.
    for (const char* membro : {"veiculos", "motoristas"}) {
        auto itens = v.find(membro);
        if (itens == v.end() || !itens->is_array() || itens->empty())
            return respostaJson(200, Json{{"error", Json::array({std::string("Viagem sem ") + membro})}});
    }
    for (const Json& veiculo : v["veiculos"]) {
        const std::string placa = veiculo.is_object() ? textoJson(veiculo, "placa") : std::string();
        if (!m_cadastros["veiculo"].count(placa))
            return respostaJson(200, Json{{"error", Json::array({"Veículo " + placa + " não cadastrado"})}});
    }
    for (const Json& motorista : v["motoristas"]) {
        // The trip names this field cpf_moto, while the driver's registration uses cpf_motorista;
        // the values must be equal as text.
        const std::string cpf = motorista.is_object() ? textoJson(motorista, "cpf_moto") : std::string();
        if (!m_cadastros["motorista"].count(cpf))
            return respostaJson(200, Json{{"error", Json::array({"Motorista " + cpf + " não cadastrado"})}});
    }
    // The code is drawn after the last check, so a refused trip uses no number. Each accepted send
    // makes a new trip, even for an external code already used.
    const std::string codigo = novoCodigo();
    m_viagens[codigo] = Viagem{externo, "criada"};
    return respostaJson(200,
                        Json{{"cod_viagem", codigo}, {"mensagem", Json::array({"Viagem " + externo + " cadastrada"})}});
}

RespostaRoteirizada SimuladorTrafegus::mudaEstado(const std::string& codigo, const std::string& corpo) {
    auto viagem = m_viagens.find(codigo);
    if (viagem == m_viagens.end()) return erro(404, "Viagem " + codigo + " não encontrada");
    const Json j = Json::parse(corpo, nullptr, false);
    // Stays null for every wrong shape, which gives them all one 400. It points into `j`, so `j`
    // must live until the value is read.
    const Json* status = nullptr;
    if (j.is_object()) {
        auto it = j.find("status_viagem");
        if (it != j.end() && it->is_object()) {
            auto novo = it->find("id_novo_status");
            // Only a JSON integer counts: "1" as text and 1.0 are refused.
            if (novo != it->end() && novo->is_number_integer()) status = &*novo;
        }
    }
    if (!status) return erro(400, "Informe status_viagem.id_novo_status");
    const long long novo = status->get<long long>();
    // A reference into the stored trip: assigning to it below is what changes the state.
    std::string& estado = viagem->second.estado;
    // Cancelled is final, and it is tested before the requested value, so even an unknown status
    // gets 409 here.
    if (estado == "cancelada") return erro(409, "Viagem " + codigo + " já cancelada");
    if (novo == 1) {
        if (estado == "iniciada") return erro(409, "Viagem " + codigo + " já iniciada");
        estado = "iniciada";
        return respostaJson(201, Json{{"mensagem", Json::array({"Viagem " + codigo + " iniciada"})}});
    }
    // Allowed both for a created and for a started trip.
    if (novo == 2) {
        estado = "cancelada";
        return respostaJson(201, Json{{"mensagem", Json::array({"Viagem " + codigo + " cancelada"})}});
    }
    return erro(400, "Status " + std::to_string(novo) + " desconhecido");
}

}  // namespace kavro::simulator
