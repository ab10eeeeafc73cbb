/*
 * Plays the Ravex REST service for the demo: each request is split into path segments, matched
 * against known addresses and passed to a handler that checks the JSON body and answers from the
 * maps held by the simulator. Control runs from `instala` through `atende` to `responde`, which
 * hands the trip and route-plan addresses on to `viagensFaturadas`. A client first gets a token,
 * then sends records, and uses the ids it is given in later addresses. Orders wait until a route
 * query plans them. Handlers take no lock themselves, while the public queries lock `m_mutex`.
 */
#include "simulator/SimuladorRavex.h"

#include "simulator/CaminhoRest.h"
#include "simulator/RespostaJson.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace kavro::simulator {

namespace {

using Json = nlohmann::ordered_json;

// This table is what `recursosRavex` hands out; it does not drive the routing, which is written
// out in `responde` and `viagensFaturadas`, so a new address needs a change in both places. Names
// after a colon stand for values put in by the caller, and a path ending in "=" or "?" is
// completed by appending text.
const std::vector<RecursoRavex> kRecursos = {
    {"Authenticate", "POST", "/ravex/token"},
    {"obterEstado", "GET", "/ravex/api/estados?sigla=:sigla&pais=:pais"},
    {"obterCidade", "GET", "/ravex/api/cidades?estadoId=:estadoId&nome=:nome"},
    {"enviarGrupoReferencia", "POST", "/ravex/api/grupos-referencia"},
    {"enviarPontoReferencia", "POST", "/ravex/api/pontos-referencia"},
    {"enviarProdutos", "POST", "/ravex/api/produtos"},
    {"enviarPedido", "POST", "/ravex/api/pedidos"},
    {"enviarItensPedido", "POST", "/ravex/api/pedidos/:id_pedido/itens"},
    {"enviarTipoVeiculo", "POST", "/ravex/api/tipos-veiculo"},
    {"localizarTransportadora", "GET", "/ravex/api/transportadoras?cnpj="},
    {"enviarVeiculo", "POST", "/ravex/api/veiculos"},
    {"obterRotas", "GET", "/ravex/api/rotas?"},
    {"obterItensRota", "GET", "/ravex/api/rotas/:id_rota/itens"},
    // The trip operations of the monitoring panel.
    {"localizarViagemFaturadaIdentificador", "GET", "/ravex/api/viagens-faturadas?identificador="},
    {"enviarViagemFaturada", "POST", "/ravex/api/viagens-faturadas"},
    {"localizarEntrega", "GET",
     "/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas?pontoReferenciaId=:id_integracao_ravex_pedido"},
    {"enviarEntregas", "POST", "/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas"},
    {"enviarNotasFiscais", "POST",
     "/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas"},
    {"enviarItensNotasFiscais", "POST",
     "/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas/"
     ":id_integracao_monitoramento_nota/itens"},
    {"cancelarViagemFaturada", "PUT", "/ravex/api/viagens-faturadas/:id_viagem_monitoramento/cancelar"},
    {"cancelarRota", "PUT", "/ravex/api/roteiros/:roteiro_integracao_ravex/cancelar"},
    {"cancelarPedido", "PUT", "/ravex/api/roteiros/:roteiro_integracao_ravex/pedidos/cancelar"},
};

// Ravex's states are the IBGE codes of the Brazilian states.
const std::map<std::string, std::string> kEstados = {
    {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
    {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
    {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
    {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"},
};

// Used to compare and key text without regard to case. The lambda takes unsigned char because
// `std::tolower` is undefined for negative values, which the bytes of accented UTF-8 letters can
// be where char is signed.
std::string minusculas(std::string texto) {
    std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) { return std::tolower(c); });
    return texto;
}

std::string maiusculas(std::string texto) {
    std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) { return std::toupper(c); });
    return texto;
}

// `data` carries the id as a JSON string, even though ids are made from a number.
RespostaRoteirizada aceita(const std::string& id) { return respostaJson(200, Json{{"success", true}, {"data", id}}); }

// The status and the `success` flag are separate: several business refusals, such as a trip
// already registered, go out with status 200 and `success` false, so a client has to read the body
// and not just the status.
RespostaRoteirizada recusa(int status, const std::string& mensagem) {
    return respostaJson(status, Json{{"success", false}, {"message", mensagem}});
}

// A parameter that is absent and one that is sent empty look the same to the handlers.
std::string parametro(const RequisicaoRecebida& r, const std::string& nome) {
    auto it = r.parametros.find(nome);
    return it == r.parametros.end() ? std::string() : it->second;
}

// A body field as text: strings as they are, numbers as written, anything else empty.
std::string campo(const Json& corpo, const char* nome) {
    auto it = corpo.find(nome);
    if (it == corpo.end() || it->is_null()) return {};
    // `dump` gives the JSON text, so 42 and "42" both come back as 42 and lead to the same key.
    // Booleans, arrays and objects also come back as their JSON text; an absent field, a null or
    // an empty string gives empty.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Gives nothing for malformed text and also for valid JSON that is not an object, such as an
// array, so callers can look fields up by name without further checks.
std::optional<Json> objeto(const std::string& corpo) {
    // The last argument turns parse exceptions off; a syntax error then yields a discarded value,
    // tested on the next line.
    Json j = Json::parse(corpo, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// "2026-12-17T14:05:09.000Z": the local date and time the plug-in sends (marked as UTC, but
// not converted), as a moment of this machine's clock; nothing when it does not read so.
std::optional<std::time_t> momentoLocal(const std::string& iso) {
    std::tm tm{};
    // Six numbers must be read for the text to count. Whatever follows the seconds, such as
    // ".000Z", is ignored.
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) != 6)
        return std::nullopt;
    // `std::tm` counts years from 1900 and months from 0, so 2026-12 becomes year 126 and month
    // 11.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value lets `mktime` work out whether daylight saving time applies on that date; 0
    // would force standard time.
    tm.tm_isdst = -1;
    // `mktime` normalises fields that are out of range instead of failing, so 2026-02-30 is taken
    // as 2 March.
    std::time_t t = std::mktime(&tm);
    if (t == -1) return std::nullopt;
    return t;
}

// Looks an id up without issuing one, unlike `idDe`, which is what lets the const queries use it.
std::optional<std::string> emitido(const std::map<std::string, std::string>& registro, const std::string& chave) {
    auto it = registro.find(chave);
    if (it == registro.end()) return std::nullopt;
    return it->second;
}

// False for empty text, signs and separators, so a true result means there is at least one digit
// and nothing else.
bool soDigitos(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

const std::vector<RecursoRavex>& recursosRavex() { return kRecursos; }

ConfiguracaoRavex configuracaoDemonstracao() {
    // Comparisons against these values are exact, so the punctuation of the carriers' documents
    // and the hyphen in a plate are part of the value. The two orders per route replace the
    // struct's default of three.
    ConfiguracaoRavex c;
    c.transportadorasConhecidas = {"14.725.836/0001-91", "77.889.900/0001-66"};
    c.produtoRecusado = "AVE099";
    c.placas = {"RAX3F21", "SCJ-4B52", "QWE5H19"};
    c.pedidosPorRota = 2;
    c.viagensRecusadas = {{"9106", "Viagem Faturada 9106 recusada: o veículo SBS5E32 não tem rastreador vinculado à unidade 3104"}};
    return c;
}

SimuladorRavex::SimuladorRavex(ConfiguracaoRavex configuracao)
    : m_config(std::move(configuracao)), m_agora([] { return Relogio::now(); }) {
    // `planejaRotas` steps through the pending orders by this number, so a step of zero would
    // never end its loop.
    if (m_config.pedidosPorRota < 1) m_config.pedidosPorRota = 1;
}

void SimuladorRavex::instala(ServidorFalso& servidor) {
    // The handler holds a plain `this`, so the simulator has to stay at the same address while the
    // server can call it.
    servidor.trata([this](const RequisicaoRecebida& r) { return atende(r); });
}

void SimuladorRavex::defineRelogio(std::function<Relogio::time_point()> agora) {
    std::lock_guard trava(m_mutex);
    // A new clock affects the routes planned from now on; each existing route keeps the moment
    // stored in it.
    m_agora = std::move(agora);
}

std::optional<RespostaRoteirizada> SimuladorRavex::atende(const RequisicaoRecebida& r) {
    // The work is passed as a callable, so `respondeEGrava` decides what surrounds it. Code
    // reached from here uses the maps and `viagem` directly rather than the public queries, which
    // lock the mutex.
    return respondeEGrava([&] { return responde(r); });
}

// The order of the checks decides the status. The token address comes first because it needs no
// token; an address outside /ravex/api is 404 with or without one; then every address under
// /ravex/api needs a token. An unknown address there is therefore 401 without a token and 404 with
// one.
SimuladorRavex::Resposta SimuladorRavex::responde(const RequisicaoRecebida& r) {
    const auto s = segmentosDoCaminho(r);
    const std::string& m = r.metodo;
    if (m == "POST" && casaCaminho(s, {"ravex", "token"})) return token(r);
    if (s.size() < 3 || s[0] != "ravex" || s[1] != "api") return recusa(404, "Recurso não encontrado");
    if (!autorizada(r)) return recusa(401, "Token inválido ou expirado");

    if (m == "GET" && casaCaminho(s, {"ravex", "api", "estados"})) return estado(r);
    if (m == "GET" && casaCaminho(s, {"ravex", "api", "cidades"})) return cidade(r);
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "grupos-referencia"})) return grupoReferencia(r.corpo);
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "pontos-referencia"})) return pontoReferencia(r.corpo);
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "produtos"})) return produto(r.corpo);
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "pedidos"})) return pedido(r.corpo);
    // `s[3]` is the segment in the "*" position, read only once the pattern has matched. Here it
    // is the id issued for the order, not the order's number.
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "pedidos", "*", "itens"})) return itemPedido(s[3], r.corpo);
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "tipos-veiculo"})) return tipoVeiculo(r.corpo);
    if (m == "GET" && casaCaminho(s, {"ravex", "api", "transportadoras"})) return transportadora(r);
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "veiculos"})) return veiculo(r.corpo);
    if (m == "GET" && casaCaminho(s, {"ravex", "api", "rotas"})) return rotas(r);
    if (m == "GET" && casaCaminho(s, {"ravex", "api", "rotas", "*", "itens"})) return itensRota(s[3]);
    // An empty optional means that none of those addresses matched, which leads to the 404 below;
    // a refusal from them is still a reply and is returned as it is.
    if (auto resposta = viagensFaturadas(r, s)) return *resposta;
    return recusa(404, "Recurso não encontrado");
}

// The resource-owner password grant: any user and password (the demo's are fictitious).
SimuladorRavex::Resposta SimuladorRavex::token(const RequisicaoRecebida& r) {
    httplib::Params formulario;
    // The body is form text, such as grant_type=password&username=a&password=b, and not JSON as in
    // the other sends.
    httplib::detail::parse_query_text(r.corpo, formulario);
    auto valor = [&](const char* nome) {
        auto it = formulario.find(nome);
        return it == formulario.end() ? std::string() : it->second;
    };
    // An absent field reads as empty, so one test covers both cases. The error body uses the OAuth
    // field names instead of the `success` and `message` pair of `recusa`.
    if (valor("grant_type") != "password" || valor("username").empty() || valor("password").empty())
        return respostaJson(400, Json{{"error", "invalid_grant"}, {"error_description", "Usuário ou senha inválidos"}});
    std::string novo = tokenAleatorio();
    // `autorizada` checks just that a token is in this set, so a token has to be stored before it
    // is handed out. The `expires_in` below is information for the client and plays no part in
    // that check.
    m_tokens.insert(novo);
    return respostaJson(200, Json{{"access_token", novo}, {"token_type", "bearer"}, {"expires_in", 7200}});
}

bool SimuladorRavex::autorizada(const RequisicaoRecebida& r) const {
    const auto token = tokenPortador(r);
    return token && m_tokens.count(*token) > 0;
}

SimuladorRavex::Resposta SimuladorRavex::estado(const RequisicaoRecebida& r) {
    // The abbreviation is raised to match the keys of `kEstados`, so "sp" finds "SP" and gives the
    // id "35".
    const std::string sigla = maiusculas(parametro(r, "sigla"));
    auto it = kEstados.find(sigla);
    // A failed lookup is a normal answer with status 200 and `success` false, which keeps it apart
    // from a bad address.
    if (minusculas(parametro(r, "pais")) != "brasil" || it == kEstados.end())
        return respostaJson(200, Json{{"success", false}, {"message", "Estado não encontrado"}});
    return respostaJson(200, Json{{"success", true}, {"data", Json{{"id", it->second}, {"sigla", sigla}}}});
}

// Any city of a known state is found; the same name gets the same id.
SimuladorRavex::Resposta SimuladorRavex::cidade(const RequisicaoRecebida& r) {
    const std::string estadoId = parametro(r, "estadoId");
    const std::string nome = parametro(r, "nome");
    // The map is keyed by abbreviation while the query brings the id, so the values are scanned.
    const bool estadoConhecido = std::any_of(kEstados.begin(), kEstados.end(),
                                             [&](const auto& e) { return e.second == estadoId; });
    if (!estadoConhecido || nome.empty())
        return respostaJson(200, Json{{"success", false}, {"message", "Cidade não encontrada"}});
    // The state is part of the key, which keeps cities of the same name in different states apart:
    // "Campinas" in state 35 is kept as "35|campinas". The reply gives back the name as it was
    // sent.
    const std::string id = idDe(m_cidades, estadoId + "|" + minusculas(nome));
    return respostaJson(200,
                        Json{{"success", true}, {"data", Json{{"id", id}, {"nome", nome}, {"estadoId", estadoId}}}});
}

// Only the name leads to an id; other fields of the body are not kept, so sending the same name
// with different details returns the same id.
SimuladorRavex::Resposta SimuladorRavex::grupoReferencia(const std::string& corpo) {
    auto j = objeto(corpo);
    if (!j || campo(*j, "nome").empty()) return recusa(400, "Nome do grupo de referência obrigatório");
    return aceita(idDe(m_grupos, campo(*j, "nome")));
}

// Works as `grupoReferencia` does, with the code as the key.
SimuladorRavex::Resposta SimuladorRavex::pontoReferencia(const std::string& corpo) {
    auto j = objeto(corpo);
    if (!j || campo(*j, "codigo").empty()) return recusa(400, "Código do ponto de referência obrigatório");
    return aceita(idDe(m_pontos, campo(*j, "codigo")));
}

SimuladorRavex::Resposta SimuladorRavex::produto(const std::string& corpo) {
    auto j = objeto(corpo);
    if (!j || campo(*j, "codigo").empty()) return recusa(400, "Código do produto obrigatório");
    const std::string codigo = campo(*j, "codigo");
    // The refusal comes before `idDe`, so a refused product gets no id and `idProduto` finds
    // nothing for it.
    if (!m_config.produtoRecusado.empty() && codigo == m_config.produtoRecusado)
        return recusa(400, "Produto " + codigo + " recusado: unidade de medida não aceita pela plataforma");
    return aceita(idDe(m_produtos, codigo));
}

SimuladorRavex::Resposta SimuladorRavex::pedido(const std::string& corpo) {
    auto j = objeto(corpo);
    if (!j || campo(*j, "numero").empty()) return recusa(400, "Número do pedido obrigatório");
    const std::string numero = campo(*j, "numero");
    // This has to be read before `idDe`, which adds the number to the map and would make every
    // order look known.
    const bool novo = m_idPedidos.count(numero) == 0;
    const std::string id = idDe(m_idPedidos, numero);
    // An order sent again keeps its record, with its items and its planned mark, so it is not put
    // in a second route. `m_pedidos` and `m_ordemPedidos` gain the id together, and `planejaRotas`
    // relies on that.
    if (novo) {
        m_pedidos[id] = Pedido{id, numero, {}, false};
        m_ordemPedidos.push_back(id);
    }
    return aceita(id);
}

SimuladorRavex::Resposta SimuladorRavex::itemPedido(const std::string& idPedido, const std::string& corpo) {
    auto it = m_pedidos.find(idPedido);
    if (it == m_pedidos.end()) return recusa(404, "Pedido " + idPedido + " não encontrado");
    if (!objeto(corpo)) return recusa(400, "Item do pedido inválido");
    // Items have no key of their own: each send gets a new id and adds an entry, even when the
    // body is the same as before.
    std::string id = novoId();
    it->second.itens.push_back(id);
    return aceita(id);
}

// The key is the whole body written back as JSON. `Json` keeps fields in the order received, so
// whitespace makes no difference, but the same fields in another order count as another type.
SimuladorRavex::Resposta SimuladorRavex::tipoVeiculo(const std::string& corpo) {
    auto j = objeto(corpo);
    if (!j || campo(*j, "nome").empty()) return recusa(400, "Nome do tipo de veículo obrigatório");
    // A type is its name and capacities: the same ones sent again are the same type.
    return aceita(idDe(m_tiposVeiculo, j->dump()));
}

// The CNPJ arrives appended to the address, as the suite stores it.
SimuladorRavex::Resposta SimuladorRavex::transportadora(const RequisicaoRecebida& r) {
    const std::string cnpj = parametro(r, "cnpj");
    if (m_config.transportadorasConhecidas.count(cnpj) == 0)
        return respostaJson(200, Json{{"success", false}, {"message", "Transportadora não encontrada"}});
    // A carrier gets its id at its first successful lookup, so `idTransportadora` gives nothing
    // before that, even for a configured one.
    const std::string id = idDe(m_transportadoras, cnpj);
    return respostaJson(200, Json{{"success", true}, {"data", Json{{"id", id}, {"cnpj", cnpj}}}});
}

SimuladorRavex::Resposta SimuladorRavex::veiculo(const std::string& corpo) {
    auto j = objeto(corpo);
    if (!j || campo(*j, "placa").empty()) return recusa(400, "Placa do veículo obrigatória");
    const std::string placa = campo(*j, "placa");
    // The test must come before `idDe`, which registers the plate. This keeps `m_placasRecebidas`
    // free of duplicates and in order of arrival, the order in which `placaDaRota` hands plates
    // out.
    if (m_veiculos.count(placa) == 0) m_placasRecebidas.push_back(placa);
    return aceita(idDe(m_veiculos, placa));
}

// The orders received since the last planning make new routes of `pedidosPorRota` orders; the
// reply holds the routes planned inside the window asked for (either end may be missing).
SimuladorRavex::Resposta SimuladorRavex::rotas(const RequisicaoRecebida& r) {
    // Planning comes first so that orders just received can appear in this same reply. This GET
    // therefore changes state, and new routes are kept even when the window leaves them out.
    planejaRotas();
    // An absent or unreadable date gives nothing, which leaves that end of the window open.
    const auto inicio = momentoLocal(parametro(r, "pDataInicial"));
    const auto fim = momentoLocal(parametro(r, "pDataFinal"));
    Json dados = Json::array();
    for (const Rota& rota : m_rotas) {
        const std::time_t quando = Relogio::to_time_t(rota.planejadaEm);
        // Both ends are inclusive: a route planned exactly at the start or the end is listed.
        if ((inicio && quando < *inicio) || (fim && quando > *fim)) continue;
        dados.push_back(Json{{"id", rota.id},
                             {"descricao", "Rota " + rota.id},
                             {"veiculo", Json{{"Placa", rota.placa}}},
                             {"quantidadePedidos", rota.pedidos.size()},
                             {"distanciaAjustadaemMetros", rota.metros}});
    }
    return respostaJson(200, Json{{"success", true}, {"data", dados}});
}

SimuladorRavex::Resposta SimuladorRavex::itensRota(const std::string& idRota) {
    auto rota = std::find_if(m_rotas.begin(), m_rotas.end(), [&](const Rota& x) { return x.id == idRota; });
    if (rota == m_rotas.end()) return recusa(404, "Rota " + idRota + " não encontrada");
    Json dados = Json::array();
    int ordem = 0;
    for (const std::string& numero : rota->pedidos) {
        // A number made of digits goes out as a JSON number, so "00123" becomes 123; one such as
        // "PED-1" stays a string.
        Json numeroJson = soDigitos(numero) ? Json(std::stoll(numero)) : Json(numero);
        // Braced lists are evaluated from left to right, so the increment comes before `ordem` is
        // read below: the first order of route 70010 gets the id "70010-1" and loading order 1.
        dados.push_back(Json{{"id", rota->id + "-" + std::to_string(++ordem)},
                             {"pedido", Json{{"numero", numeroJson}, {"ordemCarregamento", ordem}}}});
    }
    return respostaJson(200, Json{{"success", true}, {"data", dados}});
}

// Groups the orders not yet planned, in order of arrival. With five pending and two per route it
// makes routes of 2, 2 and 1; the short one is not filled up later, since the next planning starts
// with new orders. With none pending it adds nothing.
void SimuladorRavex::planejaRotas() {
    std::vector<std::string> pendentes;
    for (const std::string& id : m_ordemPedidos) {
        Pedido& p = m_pedidos[id];
        if (p.roteirizado) continue;
        // Marking the order here is what keeps the next route query from planning it again.
        p.roteirizado = true;
        pendentes.push_back(p.numero);
    }
    // Read once, so the routes of one planning share the same moment and fall on the same side of
    // a window.
    const auto agora = m_agora();
    const std::size_t porRota = static_cast<std::size_t>(m_config.pedidosPorRota);
    for (std::size_t i = 0; i < pendentes.size(); i += porRota) {
        Rota rota;
        rota.id = novoId();
        // The size before the new route is added is that route's position, so the turn of the
        // plates carries on from one planning to the next.
        rota.placa = placaDaRota(m_rotas.size());
        // The end is capped at the list's size, because the last group may be short.
        rota.pedidos.assign(pendentes.begin() + static_cast<long>(i),
                            pendentes.begin() + static_cast<long>(std::min(i + porRota, pendentes.size())));
        // An invented distance that grows with the orders: two give 8000 + 4321.5 * 2 = 16643
        // metres, one gives 12321.5.
        rota.metros = 8000 + 4321.5 * static_cast<double>(rota.pedidos.size());
        rota.planejadaEm = agora;
        m_rotas.push_back(std::move(rota));
    }
}

// The vehicles sent to Ravex drive its routes; before any was sent, the configured plates.
std::string SimuladorRavex::placaDaRota(std::size_t indice) const {
    // One received vehicle is enough to drop the configured plates altogether; the two lists are
    // not mixed.
    const auto& placas = m_placasRecebidas.empty() ? m_config.placas : m_placasRecebidas;
    // Without this the remainder below would divide by zero.
    if (placas.empty()) return "AAA0A00";
    // Plates repeat in turn: with three of them, the route at index 3 gets the first plate again.
    return placas[indice % placas.size()];
}

// The billed trips of the monitoring panel, their deliveries, invoices and items.
std::optional<RespostaRoteirizada> SimuladorRavex::viagensFaturadas(const RequisicaoRecebida& r, const Segmentos& s) {
    // Returns nothing only when no address matches, which `responde` turns into its 404. It also
    // covers the route-plan addresses under "roteiros".
    const std::string& m = r.metodo;
    if (m == "GET" && casaCaminho(s, {"ravex", "api", "viagens-faturadas"}))
        return localizaViagemFaturada(parametro(r, "identificador"));
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "viagens-faturadas"})) return enviaViagemFaturada(r.corpo);
    if (m == "GET" && casaCaminho(s, {"ravex", "api", "viagens-faturadas", "*", "entregas"}))
        return localizaEntrega(s[3], parametro(r, "pontoReferenciaId"));
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "viagens-faturadas", "*", "entregas"})) return enviaEntrega(s[3], r.corpo);
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "viagens-faturadas", "*", "entregas", "*", "notas"}))
        return enviaNota(s[3], s[5], r.corpo);
    // Each "*" is an id issued earlier: position 3 the trip, 5 the delivery and 7 the invoice. The
    // handlers check that they belong together.
    if (m == "POST" && casaCaminho(s, {"ravex", "api", "viagens-faturadas", "*", "entregas", "*", "notas", "*", "itens"}))
        return enviaItemNota(s[3], s[5], s[7], r.corpo);
    if (m == "PUT" && casaCaminho(s, {"ravex", "api", "viagens-faturadas", "*", "cancelar"}))
        return cancelaViagemFaturada(s[3], r.corpo);
    if (m == "PUT" && casaCaminho(s, {"ravex", "api", "roteiros", "*", "cancelar"})) return cancelaRoteiro(s[3], false);
    if (m == "PUT" && casaCaminho(s, {"ravex", "api", "roteiros", "*", "pedidos", "cancelar"})) return cancelaRoteiro(s[3], true);
    return std::nullopt;
}

// Returns a pointer into the map, or null for an unknown id. Cancelled trips are returned too, so
// a caller that must not use one has to test `cancelada`.
const SimuladorRavex::ViagemFaturada* SimuladorRavex::viagem(const std::string& id) const {
    auto it = m_viagens.find(id);
    return it == m_viagens.end() ? nullptr : &it->second;
}

// A trip not cancelled is found by its identifier; a cancelled one may be sent again.
SimuladorRavex::Resposta SimuladorRavex::localizaViagemFaturada(const std::string& identificador) {
    // The map is keyed by id, so the identifier is searched for. `enviaViagemFaturada` refuses a
    // second active trip with the same identifier, which leaves at most one match among the trips
    // it registers.
    for (const auto& [id, v] : m_viagens)
        if (!v.cancelada && v.identificador == identificador)
            return respostaJson(200,
                                Json{{"success", true}, {"data", Json{{"id", id}, {"identificador", identificador}}}});
    return respostaJson(200, Json{{"success", false}, {"message", "Viagem Faturada não encontrada"}});
}

SimuladorRavex::Resposta SimuladorRavex::enviaViagemFaturada(const std::string& corpo) {
    auto j = objeto(corpo);
    if (!j || campo(*j, "identificador").empty()) return recusa(400, "Identificador da viagem faturada obrigatório");
    const std::string identificador = campo(*j, "identificador");
    // The configured refusals come before the duplicate check and store nothing, so such a trip is
    // refused again at each send. In the demo configuration, 9106 gets its reason with status 200.
    if (auto recusada = m_config.viagensRecusadas.find(identificador); recusada != m_config.viagensRecusadas.end())
        return recusa(200, recusada->second);
    for (const auto& [id, v] : m_viagens)
        if (!v.cancelada && v.identificador == identificador)
            return recusa(200, "Viagem Faturada " + identificador + " já cadastrada com o id " + id);
    // After a cancellation the same identifier gets a new id and an empty trip; the cancelled one
    // stays under its old id.
    const std::string id = novoId();
    m_viagens[id] = ViagemFaturada{identificador, false, {}, {}};
    return aceita(id);
}

SimuladorRavex::Resposta SimuladorRavex::localizaEntrega(const std::string& idViagem, const std::string& pontoReferencia) {
    const ViagemFaturada* v = viagem(idViagem);
    // Deliveries of a cancelled trip cannot be looked up: the reply is the same as for a trip that
    // does not exist.
    if (!v || v->cancelada) return recusa(400, "Viagem Faturada " + idViagem + " não encontrada");
    // An empty point matches nothing, so a query without `pontoReferenciaId` gets "not found". If
    // several deliveries share a point, the one whose id comes first in the map is returned.
    for (const auto& [id, ponto] : v->entregas)
        if (!ponto.empty() && ponto == pontoReferencia)
            return respostaJson(200, Json{{"success", true}, {"data", Json{{"id", id}, {"pontoReferenciaId", ponto}}}});
    return respostaJson(200, Json{{"success", false}, {"message", "Entrega não encontrada"}});
}

SimuladorRavex::Resposta SimuladorRavex::enviaEntrega(const std::string& idViagem, const std::string& corpo) {
    auto it = m_viagens.find(idViagem);
    if (it == m_viagens.end() || it->second.cancelada) return recusa(400, "Viagem Faturada " + idViagem + " não encontrada");
    auto j = objeto(corpo);
    if (!j) return recusa(400, "Entrega inválida");
    // A body that cannot be read is a 400, while a readable one without its reference point is a
    // business refusal with status 200.
    if (campo(*j, "pontoReferenciaId").empty()) return recusa(200, "Ponto de referência da entrega obrigatório");
    const std::string id = novoId();
    // Each send makes a new delivery, even for a point the trip already has; a client that wants
    // just one has to look it up first.
    it->second.entregas[id] = campo(*j, "pontoReferenciaId");
    return aceita(id);
}

SimuladorRavex::Resposta SimuladorRavex::enviaNota(const std::string& idViagem, const std::string& idEntrega,
                                                   const std::string& corpo) {
    auto it = m_viagens.find(idViagem);
    if (it == m_viagens.end() || it->second.cancelada) return recusa(400, "Viagem Faturada " + idViagem + " não encontrada");
    // The delivery is looked for within this trip alone, so the id of another trip's delivery is
    // refused.
    if (!it->second.entregas.count(idEntrega))
        return recusa(400, "Entrega " + idEntrega + " não encontrada na viagem " + idViagem);
    auto j = objeto(corpo);
    if (!j || campo(*j, "numero").empty()) return recusa(400, "Número da nota fiscal obrigatório");
    const std::string id = novoId();
    // Invoices are kept on the trip and hold the id of their delivery, which `enviaItemNota`
    // compares later. The invoice number must be present but is not stored.
    it->second.notas[id] = Nota{idEntrega, {}};
    return aceita(id);
}

SimuladorRavex::Resposta SimuladorRavex::enviaItemNota(const std::string& idViagem, const std::string& idEntrega,
                                                       const std::string& idNota, const std::string& corpo) {
    auto it = m_viagens.find(idViagem);
    if (it == m_viagens.end() || it->second.cancelada) return recusa(400, "Viagem Faturada " + idViagem + " não encontrada");
    auto nota = it->second.notas.find(idNota);
    // An invoice that exists in the trip but under another delivery is treated as not found, so
    // the whole address has to be consistent.
    if (nota == it->second.notas.end() || nota->second.entrega != idEntrega)
        return recusa(400, "Nota fiscal " + idNota + " não encontrada na entrega " + idEntrega);
    auto j = objeto(corpo);
    if (!j) return recusa(400, "Item da nota fiscal inválido");
    const std::string id = novoId();
    nota->second.itens.push_back(id);
    return aceita(id);
}

SimuladorRavex::Resposta SimuladorRavex::cancelaViagemFaturada(const std::string& idViagem, const std::string& corpo) {
    auto it = m_viagens.find(idViagem);
    if (it == m_viagens.end()) return recusa(400, "Viagem Faturada " + idViagem + " não encontrada");
    auto j = objeto(corpo);
    // The reason is checked before the trip's state: cancelling twice without a reason gives 400,
    // and with one gives the 200 refusal below.
    if (!j || campo(*j, "motivoId").empty()) return recusa(400, "Motivo do cancelamento obrigatório");
    if (it->second.cancelada) return recusa(200, "Viagem Faturada " + idViagem + " já cancelada");
    // Only the flag changes. The trip and its contents stay in the map, so the counts still answer
    // for it, while lookups and new sends turn it away.
    it->second.cancelada = true;
    return aceita(idViagem);
}

// The route plans of Ravex's router: any plan but 0 (none) is cancelled with its orders.
// A reference to something the service does not hold is a bad request (400), so that 404
// keeps meaning an address it does not answer.
SimuladorRavex::Resposta SimuladorRavex::cancelaRoteiro(const std::string& roteiro, bool pedidos) {
    if (!soDigitos(roteiro) || roteiro == "0") return recusa(400, "Roteiro " + roteiro + " não encontrado");
    // Plans are not stored, so repeating the request gives the same acceptance. `data` holds a
    // sentence here instead of an id, and `pedidos` changes only its wording.
    return aceita(pedidos ? "Pedidos do roteiro " + roteiro + " cancelados" : "Roteiro " + roteiro + " cancelado");
}

std::string SimuladorRavex::estadoViagemFaturada(const std::string& id) const {
    // `viagem` takes no lock of its own, so the public queries take the mutex first and hold it
    // while they use the pointer.
    std::lock_guard trava(m_mutex);
    const ViagemFaturada* v = viagem(id);
    return !v ? std::string() : v->cancelada ? "cancelada" : "ativa";
}

std::size_t SimuladorRavex::entregasDaViagem(const std::string& id) const {
    std::lock_guard trava(m_mutex);
    const ViagemFaturada* v = viagem(id);
    // Zero stands both for an unknown trip and for one without deliveries; `estadoViagemFaturada`
    // tells them apart.
    return v ? v->entregas.size() : 0;
}

std::size_t SimuladorRavex::notasDaViagem(const std::string& id) const {
    std::lock_guard trava(m_mutex);
    const ViagemFaturada* v = viagem(id);
    return v ? v->notas.size() : 0;
}

std::size_t SimuladorRavex::itensDaViagem(const std::string& id) const {
    std::lock_guard trava(m_mutex);
    const ViagemFaturada* v = viagem(id);
    std::size_t n = 0;
    if (v)
        for (const auto& [idNota, nota] : v->notas) n += nota.itens.size();
    return n;
}

// This is what makes repeated sends harmless: a known key returns its first id and leaves the
// counter alone. Each kind of record passes its own map, so equal keys of different kinds do not
// meet.
std::string SimuladorRavex::idDe(std::map<std::string, std::string>& registro, const std::string& chave) {
    auto it = registro.find(chave);
    if (it != registro.end()) return it->second;
    return registro[chave] = novoId();
}

// One counter serves records and routes alike, so ids of different kinds do not coincide. From its
// initial value it gives "70001", then "70002"; gaps within one kind are normal.
std::string SimuladorRavex::novoId() { return std::to_string(m_proximoId++); }

std::optional<std::string> SimuladorRavex::idPedido(const std::string& numero) const {
    std::lock_guard trava(m_mutex);
    return emitido(m_idPedidos, numero);
}

std::optional<std::string> SimuladorRavex::idProduto(const std::string& codigo) const {
    std::lock_guard trava(m_mutex);
    return emitido(m_produtos, codigo);
}

std::optional<std::string> SimuladorRavex::idTransportadora(const std::string& cnpj) const {
    std::lock_guard trava(m_mutex);
    return emitido(m_transportadoras, cnpj);
}

std::size_t SimuladorRavex::rotasPlanejadas() const {
    // This counts without planning, so orders received since the last route query are not
    // reflected yet.
    std::lock_guard trava(m_mutex);
    return m_rotas.size();
}

}  // namespace kavro::simulator
