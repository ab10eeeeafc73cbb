/*
 * Plays a trip monitoring service as a small state machine with one state per route. atende takes
 * the requests under "pathfind" and runs responde under the base class's lock, which checks the
 * token and dispatches to the operation. The operations change m_rotas, and the base class then
 * hands that map over as the state to keep. A client must log in, confirm a loading, ask for the
 * release and then query it; a reversal needs a release already asked for.
 */
#include "simulator/SimuladorPathfindViagem.h"

#include "simulator/CaminhoRest.h"
#include "simulator/RespostaJson.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace kavro::simulator {

namespace {

using Json = nlohmann::ordered_json;

// A route moves CONFIRMED -> PENDING (release asked) -> DONE (release read) -> REVERTED, and back
// to CONFIRMED when its loading is confirmed again.
const std::set<std::string> kEstadosDaRota = {"CONFIRMED", "PENDING", "DONE", "REVERTED"};

RespostaRoteirizada erro(int status, const std::string& situacao, const std::string& mensagem) {
    return respostaJson(status, Json{{"status", situacao}, {"message", mensagem}});
}

}  // namespace

ConfiguracaoPathfindViagem configuracaoPathfindDemonstracao() {
    ConfiguracaoPathfindViagem c;
    c.rotasRecusadas = {"PF-310462"};
    return c;
}

SimuladorPathfindViagem::SimuladorPathfindViagem(ConfiguracaoPathfindViagem configuracao)
    : m_config(std::move(configuracao)) {}

void SimuladorPathfindViagem::instala(ServidorFalso& servidor) {
    // The handler keeps a pointer to this simulator, so it must live as long as the server can
    // call it.
    servidor.trata([this](const RequisicaoRecebida& r) { return atende(r); });
}

// Takes the lock itself, so it must not be called from the operations below, which already run
// under it.
std::string SimuladorPathfindViagem::estadoDaRota(const std::string& idRota) const {
    std::lock_guard trava(m_mutex);
    auto it = m_rotas.find(idRota);
    return it == m_rotas.end() ? std::string() : it->second;
}

std::optional<RespostaRoteirizada> SimuladorPathfindViagem::atende(const RequisicaoRecebida& r) {
    const auto s = segmentosDoCaminho(r);
    // Decided before the lock, so a request for another service neither waits nor causes the state
    // to be handed over.
    if (s.empty() || s[0] != "pathfind") return std::nullopt;
    return respondeEGrava([&] { return responde(r, s); });
}

RespostaRoteirizada SimuladorPathfindViagem::responde(const RequisicaoRecebida& r, const std::vector<std::string>& s) {
    const std::string& m = r.metodo;
    // Must come before the token check, or no client could obtain a first token.
    if (m == "POST" && casaCaminho(s, {"pathfind", "auth", "token"})) return token(r.corpo);
    const auto portador = tokenPortador(r);
    // Tokens are not part of the saved state, so after a restart earlier ones get 401 until a new
    // login.
    if (!portador || m_tokens.count(*portador) == 0) return erro(401, "UNAUTHORIZED", "Token inválido ou expirado");
    if (m == "POST" && casaCaminho(s, {"pathfind", "api", "carregamentos"})) return confirma(r.corpo);
    if (m == "POST" && casaCaminho(s, {"pathfind", "api", "rotas", "*", "liberacao"})) return libera(s[3]);
    if (m == "GET" && casaCaminho(s, {"pathfind", "api", "rotas", "*", "liberacao"})) return consulta(s[3]);
    if (m == "POST" && casaCaminho(s, {"pathfind", "api", "rotas", "*", "liberacao", "reverter"})) return reverte(s[3]);
    return erro(404, "NOT_FOUND", "Recurso não encontrado");
}

EstadoJson SimuladorPathfindViagem::escreveEstado() const { return EstadoJson{{"rotas", m_rotas}}; }

void SimuladorPathfindViagem::leEstado(const EstadoJson& estado) {
    // Read into a local map and checked in full before the move below; a missing key, a wrong type
    // or an unknown state throws while m_rotas is still untouched.
    auto rotas = estado.at("rotas").get<std::map<std::string, std::string>>();
    for (const auto& [id, situacao] : rotas)
        if (id.empty() || !kEstadosDaRota.count(situacao))
            throw std::runtime_error("rota \"" + id + "\" no estado desconhecido \"" + situacao + "\"");
    m_rotas = std::move(rotas);
}

// Any operation code, user and uuid (the demo's are fictitious) get a token.
RespostaRoteirizada SimuladorPathfindViagem::token(const std::string& corpo) {
    // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
    // ends in the 400 below.
    const Json j = Json::parse(corpo, nullptr, false);
    if (!j.is_object() || textoJson(j, "operationCode").empty() || textoJson(j, "userCode").empty() ||
        textoJson(j, "uuid").empty())
        return erro(400, "INVALID_CREDENTIALS", "operationCode, userCode e uuid são obrigatórios");
    const std::string novo = tokenAleatorio();
    m_tokens.insert(novo);
    return respostaJson(200, Json{{"token", novo}, {"expiresIn", 7200}});
}

RespostaRoteirizada SimuladorPathfindViagem::confirma(const std::string& corpo) {
    const Json j = Json::parse(corpo, nullptr, false);
    if (!j.is_array() || j.size() != 1 || !j[0].is_object())
        return erro(400, "INVALID_BODY", "Informe uma lista com um carregamento");
    const std::string rota = textoJson(j[0], "idRoute");
    auto pois = j[0].find("pois");
    if (rota.empty() || rota == "0") return erro(400, "INVALID_ROUTE", "idRoute não informado");
    if (pois == j[0].end() || !pois->is_array() || pois->empty())
        return erro(400, "INVALID_POIS", "Rota " + rota + " sem pontos de interesse");
    // A refusal leaves m_rotas as it was, so a state the route already had is kept.
    if (m_config.rotasRecusadas.count(rota))
        return erro(422, "REFUSED",
                    "Rota " + rota + " recusada: ponto de interesse fora da área de cobertura do monitoramento");
    // Overwrites whatever state the route had: confirming a PENDING or DONE route drops its
    // release, which must be asked for again.
    m_rotas[rota] = "CONFIRMED";
    return respostaJson(200, Json{{"status", "CONFIRMED"}, {"idRoute", rota}, {"pois", pois->size()}});
}

RespostaRoteirizada SimuladorPathfindViagem::libera(const std::string& idRota) {
    auto it = m_rotas.find(idRota);
    if (it == m_rotas.end() || it->second == "REVERTED")
        return erro(409, "NOT_CONFIRMED", "Carregamento da rota " + idRota + " não confirmado");
    // Asking again is harmless: a PENDING or DONE route keeps its state, and the 202 reply reports
    // it.
    if (it->second == "CONFIRMED") it->second = "PENDING";
    return respostaJson(202, Json{{"status", it->second}, {"idRoute", idRota}});
}

// A requested release is done by the time anyone asks.
RespostaRoteirizada SimuladorPathfindViagem::consulta(const std::string& idRota) {
    auto it = m_rotas.find(idRota);
    if (it == m_rotas.end()) return erro(404, "NOT_FOUND", "Rota " + idRota + " não encontrada");
    // A GET that changes state. The first query after libera turns PENDING into DONE and answers
    // DONE; CONFIRMED and REVERTED are reported unchanged.
    if (it->second == "PENDING") it->second = "DONE";
    return respostaJson(200, Json{{"status", it->second}, {"idRoute", idRota}});
}

RespostaRoteirizada SimuladorPathfindViagem::reverte(const std::string& idRota) {
    auto it = m_rotas.find(idRota);
    if (it == m_rotas.end() || (it->second != "DONE" && it->second != "PENDING"))
        return erro(409, "NOT_RELEASED", "Liberação da rota " + idRota + " não encontrada");
    // The route stays in the map, so a second reversal gets 409, as does libera until confirma
    // sets it to CONFIRMED again.
    it->second = "REVERTED";
    return respostaJson(200, Json{{"status", "REVERTED"}, {"idRoute", idRota}});
}

}  // namespace kavro::simulator
