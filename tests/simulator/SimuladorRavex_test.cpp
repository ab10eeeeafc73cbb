// The demo's Ravex simulator: what it answers to each resource of the demo configuration, what
// it remembers, the routes it plans from the orders it received, the demo's resource rows
// against the paths it answers, and the kavro_simulator program as the run command starts it.
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorRavex.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

#include <chrono>
#include <set>
#include <string>

namespace {

using kavro::simulator::ConfiguracaoRavex;
using kavro::simulator::RequisicaoRecebida;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::SimuladorRavex;
using JsonRavex = nlohmann::json;
using namespace std::chrono_literals;

// The expectations below count on these values: with three orders a route, four orders make two
// routes.
ConfiguracaoRavex configuracao() {
    ConfiguracaoRavex c;
    // Kept with its punctuation, since the lookup test expects the bare digits not to match.
    c.transportadorasConhecidas = {"14.725.836/0001-91"};
    c.produtoRecusado = "AVE099";
    // The order matters: the planning test expects the first plate on the first route and the
    // second on the next.
    c.placas = {"RAX3F21", "SCJ-4B52"};
    c.pedidosPorRota = 3;
    return c;
}

// A request as the fake server hands it over: the path still encoded, the query decoded.
RequisicaoRecebida requisicao(const std::string& metodo, const std::string& caminho, const std::string& corpo = {},
                              std::multimap<std::string, std::string> parametros = {}) {
    // The same text fills both path fields, so a percent escape in the path would stay undecoded.
    // Query values go in `parametros` already decoded.
    RequisicaoRecebida r;
    r.metodo = metodo;
    r.caminho = caminho;
    r.caminhoDecodificado = caminho;
    r.parametros = std::move(parametros);
    r.corpo = corpo;
    return r;
}

// A reply with its body parsed. Status 0 and a null body stand for no reply at all.
struct Resposta {
    int status = 0;
    JsonRavex corpo;
};

class SimuladorRavexTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so orders, ids and planned routes do not
    // carry over from one test to the next.
    SimuladorRavex ravex{configuracao()};
    std::string token;

    void SetUp() override {
        // The token is still empty here, so chama sends this request without an authorization
        // header.
        Resposta r = chama(requisicao("POST", "/ravex/token", "password=s&username=u&grant_type=password"));
        ASSERT_EQ(r.status, 200);
        token = r.corpo.at("access_token").get<std::string>();
    }

    // Takes the request by value, so the header is added to a copy and the caller's request stays
    // as it was.
    Resposta chama(RequisicaoRecebida r) {
        // Replaces any authorization the caller set. Tests of the authorization itself therefore
        // call ravex.atende directly.
        if (!token.empty()) r.cabecalhos["authorization"] = "Bearer " + token;
        auto resposta = ravex.atende(r);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and an empty reply given back.
        EXPECT_TRUE(resposta.has_value());
        if (!resposta) return {};
        // parse throws on a body that is not JSON, so refusals read through here must be JSON as
        // well.
        return {resposta->status, JsonRavex::parse(resposta->corpo)};
    }

    Resposta envia(const std::string& caminho, const JsonRavex& corpo) { return chama(requisicao("POST", caminho, corpo.dump())); }

    // The "data" of an accepted send.
    std::string idEnviado(const std::string& caminho, const JsonRavex& corpo) {
        // The status and "success" are checked apart, because a lookup that finds nothing also
        // answers 200, with "success" false.
        Resposta r = envia(caminho, corpo);
        EXPECT_EQ(r.status, 200) << r.corpo.dump();
        EXPECT_EQ(r.corpo.value("success", false), true) << r.corpo.dump();
        // A missing "data" gives an empty id, while one that is not a string makes value() throw:
        // ids are text, even when they look like numbers.
        return r.corpo.value("data", std::string());
    }

    // Both limits are sent even when empty, and an empty one leaves that side of the window open.
    Resposta rotas(const std::string& inicio = "", const std::string& fim = "") {
        return chama(requisicao("GET", "/ravex/api/rotas", {}, {{"pDataInicial", inicio}, {"pDataFinal", fim}}));
    }
};

TEST_F(SimuladorRavexTest, OTokenDependeDaConcessaoPorSenhaEAsChamadasDoTokenEmitido) {
    // The first form is complete and has escaped characters; each of the others spoils one thing:
    // no grant type, an empty password, an empty user or another grant type.
    struct Caso {
        const char* formulario;
        int status;
    } casos[] = {
        {"password=p%26s&username=a%20b&grant_type=password", 200},
        {"password=p&username=u", 400},
        {"password=&username=u&grant_type=password", 400},
        {"password=p&username=&grant_type=password", 400},
        {"password=p&username=u&grant_type=client_credentials", 400},
    };
    for (const auto& caso : casos) {
        // Asked without chama, so that the token from SetUp does not go along.
        auto r = ravex.atende(requisicao("POST", "/ravex/token", caso.formulario));
        ASSERT_TRUE(r);
        JsonRavex corpo = JsonRavex::parse(r->corpo);
        EXPECT_EQ(r->status, caso.status) << caso.formulario;
        // The token is there exactly when the status is 200, so a refusal must not carry one.
        EXPECT_EQ(corpo.contains("access_token"), caso.status == 200) << caso.formulario;
    }

    // One request is sent three times with only its authorization changed, so the status can
    // differ for no other reason.
    auto estado = requisicao("GET", "/ravex/api/estados", {}, {{"sigla", "SC"}, {"pais", "Brasil"}});
    EXPECT_EQ(ravex.atende(estado)->status, 401) << "sem autorização";
    estado.cabecalhos["authorization"] = "Bearer outro-token";
    EXPECT_EQ(ravex.atende(estado)->status, 401) << "token que não emitiu";
    // The scheme is accepted in lower case, and the token from SetUp still counts although the
    // loop above has asked for another since.
    estado.cabecalhos["authorization"] = "bearer " + token;
    EXPECT_EQ(ravex.atende(estado)->status, 200);
}

TEST_F(SimuladorRavexTest, EstadosPelaSiglaNoBrasilECidadesPeloNomeNoEstado) {
    // The state and the country match whatever their case: "pr" with "BRASIL" finds 41. "SC" in
    // another country finds nothing.
    struct Caso {
        const char* sigla;
        const char* pais;
        const char* id;  // nullptr: not found
    } estados[] = {{"SC", "Brasil", "42"}, {"pr", "BRASIL", "41"}, {"XX", "Brasil", nullptr}, {"SC", "Argentina", nullptr}};
    for (const auto& e : estados) {
        Resposta r = chama(requisicao("GET", "/ravex/api/estados", {}, {{"sigla", e.sigla}, {"pais", e.pais}}));
        // Not finding a state is no HTTP error: the status stays 200 and only "success" tells.
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.corpo["success"], e.id != nullptr) << e.sigla << " " << e.pais;
        // Without this guard a null pointer would be compared as text.
        if (e.id) {
            EXPECT_EQ(r.corpo["data"]["id"], e.id);
        }
    }

    auto cidade = [&](const std::string& estadoId, const std::string& nome) {
        return chama(requisicao("GET", "/ravex/api/cidades", {}, {{"estadoId", estadoId}, {"nome", nome}}));
    };
    Resposta joinville = cidade("42", "Joinville");
    Resposta curitiba = cidade("41", "Curitiba");
    ASSERT_EQ(joinville.corpo["success"], true);
    ASSERT_EQ(curitiba.corpo["success"], true);
    // Each city has its own id, and asking for the same name in capitals below must give the first
    // one back.
    EXPECT_NE(joinville.corpo["data"]["id"], curitiba.corpo["data"]["id"]);
    EXPECT_EQ(cidade("42", "JOINVILLE").corpo["data"]["id"], joinville.corpo["data"]["id"]) << "the same city again";
    EXPECT_EQ(cidade("99", "Joinville").corpo["success"], false) << "unknown state";
    EXPECT_EQ(cidade("42", "").corpo["success"], false) << "no name";
}

TEST_F(SimuladorRavexTest, OMesmoCadastroEnviadoDeNovoRecebeOMesmoIdEOutroUmNovo) {
    // `primeiro` and `mesmo` share the key of the resource, `outro` differs in it. For reference
    // points the key is the code, so the name may change from A to B and the id stays. For vehicle
    // types the weight counts too: Litoral with 6000 and Litoral with 12000 are two records.
    struct Caso {
        const char* caminho;
        JsonRavex primeiro, mesmo, outro;
    } casos[] = {
        {"/ravex/api/grupos-referencia", {{"nome", "Açougue"}}, {{"nome", "Açougue"}}, {{"nome", "Restaurante"}}},
        {"/ravex/api/pontos-referencia", {{"codigo", "124"}, {"nome", "A"}}, {{"codigo", "124"}, {"nome", "B"}},
         {{"codigo", "125"}}},
        {"/ravex/api/produtos", {{"codigo", "BOV010"}}, {{"codigo", "BOV010"}}, {{"codigo", "AVE001"}}},
        {"/ravex/api/pedidos", {{"numero", "4001"}}, {{"numero", "4001"}}, {{"numero", "4002"}}},
        {"/ravex/api/tipos-veiculo", {{"nome", "Litoral"}, {"peso", "6000"}}, {{"nome", "Litoral"}, {"peso", "6000"}},
         {{"nome", "Litoral"}, {"peso", "12000"}}},
        {"/ravex/api/veiculos", {{"placa", "RAX3F21"}}, {{"placa", "RAX3F21"}}, {{"placa", "QWE5H19"}}},
    };
    // Gathers the ids of all the cases, not of one resource: six cases with two ids each must give
    // twelve different ids.
    std::set<std::string> emitidos;
    for (const auto& caso : casos) {
        const std::string id = idEnviado(caso.caminho, caso.primeiro);
        EXPECT_FALSE(id.empty()) << caso.caminho;
        EXPECT_EQ(idEnviado(caso.caminho, caso.mesmo), id) << caso.caminho;
        const std::string outro = idEnviado(caso.caminho, caso.outro);
        EXPECT_NE(outro, id) << caso.caminho;
        // insert gives false in `second` when the id was already there, which catches an id issued
        // earlier for another resource.
        EXPECT_TRUE(emitidos.insert(id).second) << "ids are never reused across resources: " << id;
        EXPECT_TRUE(emitidos.insert(outro).second) << outro;
    }
    // Sending the order once more does not disturb the comparison, since a repeated number gets
    // the id it already had.
    EXPECT_EQ(ravex.idPedido("4001"), idEnviado("/ravex/api/pedidos", {{"numero", "4001"}}));
    EXPECT_EQ(ravex.idProduto("BOV010"), idEnviado("/ravex/api/produtos", {{"codigo", "BOV010"}}));
    // A number that was never sent has no id, and the lookup makes none.
    EXPECT_FALSE(ravex.idPedido("9999"));
}

TEST_F(SimuladorRavexTest, RecusaOProdutoConfiguradoEOQueNaoLeComoCadastro) {
    // The bodies are raw text because two could not be built as a valid record: one is no JSON at
    // all, one is a list where an object is expected. The others lack their key or have it empty,
    // but for the first, which is the refused product.
    struct Caso {
        const char* caminho;
        std::string corpo;
    } casos[] = {
        {"/ravex/api/produtos", R"({"codigo":"AVE099","descricao":"Frango temperado"})"},
        {"/ravex/api/produtos", R"({"descricao":"sem código"})"},
        {"/ravex/api/pedidos", "não é JSON"},
        {"/ravex/api/pedidos", R"([{"numero":"4001"}])"},
        {"/ravex/api/grupos-referencia", R"({"nome":""})"},
        {"/ravex/api/veiculos", R"({"frota":"BS-010"})"},
    };
    for (const auto& caso : casos) {
        Resposta r = chama(requisicao("POST", caso.caminho, caso.corpo));
        EXPECT_EQ(r.status, 400) << caso.caminho << " " << caso.corpo;
        EXPECT_EQ(r.corpo["success"], false) << caso.corpo;
        // A refusal carries no id, so a caller cannot take it for an accepted record.
        EXPECT_FALSE(r.corpo.contains("data")) << caso.corpo;
    }
    // The refused product was not remembered either.
    EXPECT_FALSE(ravex.idProduto("AVE099"));
    const Resposta recusado = chama(requisicao("POST", "/ravex/api/produtos", R"({"codigo":"AVE099"})"));
    EXPECT_NE(recusado.corpo.value("message", std::string()).find("AVE099"), std::string::npos)
        << "the refusal names the product";
}

TEST_F(SimuladorRavexTest, ItensSoSobUmPedidoQueEmitiu) {
    const std::string pedido = idEnviado("/ravex/api/pedidos", {{"numero", "4001"}});
    // The order's id goes in the path, so the order must be sent first.
    const std::string item1 = idEnviado("/ravex/api/pedidos/" + pedido + "/itens", {{"produtoId", "1"}});
    const std::string item2 = idEnviado("/ravex/api/pedidos/" + pedido + "/itens", {{"produtoId", "1"}});
    EXPECT_NE(item1, item2) << "an order may carry the same product twice";
    // The first path has an id that was not issued, the second an empty one between two slashes.
    // Both must be 404, not an item without an order.
    for (const std::string& outro : {std::string("/ravex/api/pedidos/123/itens"), std::string("/ravex/api/pedidos//itens")}) {
        Resposta r = envia(outro, {{"produtoId", "1"}});
        EXPECT_EQ(r.status, 404) << outro;
        EXPECT_EQ(r.corpo["success"], false) << outro;
    }
}

TEST_F(SimuladorRavexTest, TransportadoraPeloCnpjComoGuardado) {
    Resposta conhecida = chama(requisicao("GET", "/ravex/api/transportadoras", {}, {{"cnpj", "14.725.836/0001-91"}}));
    EXPECT_EQ(conhecida.status, 200);
    EXPECT_EQ(conhecida.corpo["success"], true);
    // Copied out of the reply, to be compared with what the next lookup gives: asking twice must
    // not make a new id.
    const JsonRavex id = conhecida.corpo["data"]["id"];
    EXPECT_TRUE(id.is_string() && !id.get<std::string>().empty());
    EXPECT_EQ(chama(requisicao("GET", "/ravex/api/transportadoras", {}, {{"cnpj", "14.725.836/0001-91"}})).corpo["data"]["id"],
              id);
    // The known number without its punctuation, an unknown one and an empty one: the text must
    // match as it is stored.
    for (const char* outro : {"14725836000191", "36.925.814/0001-07", ""}) {
        Resposta r = chama(requisicao("GET", "/ravex/api/transportadoras", {}, {{"cnpj", outro}}));
        EXPECT_EQ(r.status, 200) << outro;
        EXPECT_EQ(r.corpo["success"], false) << outro;
        EXPECT_FALSE(r.corpo.contains("data")) << outro;
    }
}

TEST_F(SimuladorRavexTest, RotasPlanejadasDosPedidosRecebidosComSeusItensEmOrdem) {
    // Four orders with three a route: the first route takes 4001 to 4003 and the second the 4004
    // left over.
    for (const char* numero : {"4001", "4002", "4003", "4004"}) idEnviado("/ravex/api/pedidos", {{"numero", numero}});

    Resposta r = rotas();
    ASSERT_EQ(r.status, 200);
    ASSERT_EQ(r.corpo["success"], true);
    // A reference into `r`, which must therefore stay unchanged until the end of the test.
    const JsonRavex& dados = r.corpo["data"];
    ASSERT_EQ(dados.size(), 2u) << "three orders a route";
    EXPECT_EQ(dados[0]["veiculo"]["Placa"], "RAX3F21");
    EXPECT_EQ(dados[1]["veiculo"]["Placa"], "SCJ-4B52");
    // 8000 metres plus 4321.5 for each order: 20964.5 for the route of three and 12321.5 for the
    // route of one.
    EXPECT_DOUBLE_EQ(dados[0]["distanciaAjustadaemMetros"].get<double>(), 8000 + 3 * 4321.5);
    EXPECT_DOUBLE_EQ(dados[1]["distanciaAjustadaemMetros"].get<double>(), 8000 + 4321.5);
    // Both searches must stop at the same place. If the vehicle or another nested object had an
    // "id" earlier in the text, the first search would stop there and the positions would differ.
    EXPECT_EQ(r.corpo.dump().find("\"id\""), r.corpo.dump().find("\"id\":\"" + dados[0]["id"].get<std::string>()))
        << "the route's own id is the first id of the reply";

    struct Esperado {
        int rota;
        std::vector<int> numeros;
    } esperados[] = {{0, {4001, 4002, 4003}}, {1, {4004}}};
    // The routes' items are read by the route id from the reply, as a client has to do.
    for (const auto& e : esperados) {
        Resposta itens = chama(requisicao("GET", "/ravex/api/rotas/" + dados[e.rota]["id"].get<std::string>() + "/itens"));
        ASSERT_EQ(itens.status, 200);
        ASSERT_EQ(itens.corpo["success"], true);
        ASSERT_EQ(itens.corpo["data"].size(), e.numeros.size());
        for (std::size_t i = 0; i < e.numeros.size(); ++i) {
            // The number comes back as an integer although it was sent as text.
            EXPECT_EQ(itens.corpo["data"][i]["pedido"]["numero"], e.numeros[i]);
            // The loading order counts from 1 and starts again in each route, so 4004 has 1 and
            // not 4.
            EXPECT_EQ(itens.corpo["data"][i]["pedido"]["ordemCarregamento"], static_cast<int>(i + 1));
        }
    }
    // A route id that does not exist is a 404, unlike a lookup without a result.
    EXPECT_EQ(chama(requisicao("GET", "/ravex/api/rotas/0/itens")).status, 404);

    // Asking for the routes also plans the waiting orders, so a second call must find nothing left
    // to plan.
    EXPECT_EQ(rotas().corpo["data"].size(), 2u) << "orders already planned make no new route";
    EXPECT_EQ(ravex.rotasPlanejadas(), 2u);
}

TEST_F(SimuladorRavexTest, AsRotasLevamOsVeiculosRecebidos) {
    // With no vehicle received the first route would have the configured RAX3F21, as in the test
    // above. The vehicle sent here takes its place.
    idEnviado("/ravex/api/veiculos", {{"placa", "QWE5H19"}});
    idEnviado("/ravex/api/pedidos", {{"numero", "4001"}});
    EXPECT_EQ(rotas().corpo["data"][0]["veiculo"]["Placa"], "QWE5H19");
}

// The window is the plug-in's local time marked as UTC: compared as this machine's local time.
TEST_F(SimuladorRavexTest, AJanelaPedidaSeparaAsRotasPorQuandoForamPlanejadas) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    // Months count from 0 in std::tm, so 11 is December.
    tm.tm_mon = 11;
    tm.tm_mday = 17;
    tm.tm_hour = 10;
    // With -1 mktime finds out by itself whether daylight saving time holds on that day in the
    // machine's zone.
    tm.tm_isdst = -1;
    const auto dezHoras = SimuladorRavex::Relogio::from_time_t(std::mktime(&tm));
    auto agora = dezHoras;
    // The clock reads `agora` by reference, so assigning to it moves the simulator's time without
    // waiting.
    ravex.defineRelogio([&] { return agora; });

    idEnviado("/ravex/api/pedidos", {{"numero", "4001"}});
    // This call is needed for more than its check: it plans 4001 into a route of its own at ten.
    // Without it 4001 and 4002 would both wait and fit into one route of three.
    ASSERT_EQ(rotas("2026-12-17T09:00:00.000Z", "2026-12-18T00:00:00.000Z").corpo["data"].size(), 1u);
    agora = dezHoras + 2h;
    idEnviado("/ravex/api/pedidos", {{"numero", "4002"}});

    // The routes are planned at 10:00 and 12:00. A start of exactly 10:00:00 keeps the first and
    // one second later leaves it out, so the start is inclusive. An end at 11:00 leaves out the
    // second. Empty limits, or a start in 1899, keep both.
    struct Caso {
        const char* inicio;
        const char* fim;
        std::vector<int> pedidos;
    } casos[] = {
        {"2026-12-17T10:00:00.000Z", "2026-12-18T00:00:00.000Z", {4001, 4002}},
        {"2026-12-17T10:00:01.000Z", "2026-12-18T00:00:00.000Z", {4002}},
        {"2026-12-17T12:00:01.000Z", "2026-12-18T00:00:00.000Z", {}},
        {"2026-12-16T00:00:00.000Z", "2026-12-17T11:00:00.000Z", {4001}},
        {"", "", {4001, 4002}},
        {"1899-12-30", "", {4001, 4002}},
    };
    for (const auto& caso : casos) {
        Resposta r = rotas(caso.inicio, caso.fim);
        ASSERT_EQ(r.corpo["success"], true);
        // The routes are told apart by the orders they carry, since their ids are not known
        // beforehand.
        std::vector<int> pedidos;
        for (const JsonRavex& rota : r.corpo["data"]) {
            Resposta itens = chama(requisicao("GET", "/ravex/api/rotas/" + rota["id"].get<std::string>() + "/itens"));
            for (const JsonRavex& item : itens.corpo["data"]) pedidos.push_back(item["pedido"]["numero"].get<int>());
        }
        // Compares the order as well: the earlier route must come first.
        EXPECT_EQ(pedidos, caso.pedidos) << caso.inicio << " a " << caso.fim;
    }
}

// Some of these paths exist, but only for another method: products are sent by POST and the token
// is not given by GET.
TEST_F(SimuladorRavexTest, CaminhoDesconhecido404) {
    struct Caso {
        const char* metodo;
        const char* caminho;
    } casos[] = {{"GET", "/"}, {"GET", "/ravex"}, {"GET", "/ravex/api/produtos"}, {"DELETE", "/ravex/api/pedidos"},
                 {"POST", "/ravex/api/nada"}, {"GET", "/outra/api/rotas"}, {"GET", "/ravex/token"}};
    for (const auto& caso : casos) {
        // chama sends a valid token, so the 404 comes from the path and not from a missing
        // authorization.
        Resposta r = chama(requisicao(caso.metodo, caso.caminho, "{}"));
        EXPECT_EQ(r.status, 404) << caso.metodo << " " << caso.caminho;
        EXPECT_EQ(r.corpo["success"], false);
    }
}

// Every resource the simulator lists is answered on its path, with its placeholders filled
// as the plug-in fills them (ids it issued, values encoded).
TEST_F(SimuladorRavexTest, CadaRecursoListadoEAtendidoNoSeuCaminho) {
    // The order has to be sent before the routes are asked for, or there would be no route whose
    // id could fill the placeholder.
    const std::string pedido = idEnviado("/ravex/api/pedidos", {{"numero", "4001"}});
    const std::string rota = rotas().corpo["data"][0]["id"];
    // The name is percent-encoded because it goes into the address text; it is decoded with the
    // query further on.
    const std::map<std::string, std::string> valores = {
        {":sigla", "SC"}, {":pais", "Brasil"}, {":estadoId", "42"}, {":nome", "S%C3%A3o%20Jos%C3%A9"},
        {":id_pedido", pedido}, {":id_rota", rota}, {":id_viagem_monitoramento", "1"},
        {":id_integracao_ravex_pedido", "2"}, {":id_entrega_monitoramento", "3"},
        {":id_integracao_monitoramento_nota", "4"}, {":roteiro_integracao_ravex", "0"}};
    for (const auto& recurso : kavro::simulator::recursosRavex()) {
        std::string endereco = recurso.caminho;
        for (const auto& [marcador, valor] : valores) {
            // Searches again from the start after each replacement, so a placeholder that appears
            // twice is filled twice. It ends because no value contains a placeholder.
            for (auto p = endereco.find(marcador); p != std::string::npos; p = endereco.find(marcador))
                endereco.replace(p, marcador.size(), valor);
        }
        // Without a question mark this is npos, and substr then takes the whole address as the
        // path.
        const auto interrogacao = endereco.find('?');
        // One body with all the key fields, so that each kind of record finds the one it needs.
        RequisicaoRecebida r = requisicao(recurso.metodo, endereco.substr(0, interrogacao), "{\"nome\":\"x\",\"codigo\":\"x\",\"numero\":\"x\",\"placa\":\"x\"}");
        // Splits and decodes the query as the HTTP server would, since the simulator takes its
        // parameters decoded.
        if (interrogacao != std::string::npos) httplib::detail::parse_query_text(endereco.substr(interrogacao + 1), r.parametros);
        // The token is asked for with a form, so the JSON body is replaced here.
        if (std::string(recurso.nome) == "Authenticate") r.corpo = "password=p&username=u&grant_type=password";
        Resposta resposta = chama(r);
        // Only 404 and server errors count as failures. The test is about the path being known,
        // not about the content being accepted.
        EXPECT_NE(resposta.status, 404) << recurso.nome << " " << endereco << " " << resposta.corpo.dump();
        EXPECT_LT(resposta.status, 500) << recurso.nome;
    }
}

// Gives an empty text when the file cannot be opened, which the caller must check.
std::string conteudo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// The demo's resource rows name every Ravex resource the plug-in passes and carry the paths
// the simulator answers.
TEST(DemoRavex, AsLinhasDeRecursoDaDemonstracaoSaoOsCaminhosDoSimulador) {
    const QString sql = QString::fromStdString(conteudo(QString(KAVRO_SOURCE_DIR) + "/db/demo/20_demo_ravex.sql"));
    ASSERT_FALSE(sql.isEmpty());
    std::map<std::string, std::string> demo;
    // Matches the start of a row whose second column is 40 and captures the two quoted texts after
    // it, the resource's name and its path. The path may stand on the next line, since \s* also
    // passes over line breaks.
    QRegularExpression linha(R"(\(\d+, 40, '([^']+)',\s*'([^']+)')");
    for (auto it = linha.globalMatch(sql); it.hasNext();) {
        auto m = it.next();
        demo[m.captured(1).toStdString()] = m.captured(2).toStdString();
    }
    std::map<std::string, std::string> simulador;
    for (const auto& r : kavro::simulator::recursosRavex()) simulador[r.nome] = r.caminho;
    // Comparing whole maps works both ways: a resource missing on either side fails, and so does a
    // differing path.
    EXPECT_EQ(demo, simulador);

    // The comparison above would still hold if a resource were dropped from both sides, so the
    // names needed are also listed here.
    for (const char* nome :
         {"Authenticate", "obterRotas", "obterItensRota", "enviarGrupoReferencia", "obterEstado", "obterCidade",
          "enviarPontoReferencia", "enviarProdutos", "enviarPedido", "enviarItensPedido", "enviarTipoVeiculo",
          "localizarTransportadora", "enviarVeiculo", "localizarViagemFaturadaIdentificador", "enviarViagemFaturada",
          "localizarEntrega", "enviarEntregas", "enviarNotasFiscais", "enviarItensNotasFiscais",
          "cancelarViagemFaturada", "cancelarRota", "cancelarPedido"})
        EXPECT_TRUE(demo.count(nome)) << nome;
    // These two paths are left open at the end, for the query or the value to be appended.
    EXPECT_EQ(demo["obterRotas"].back(), '?');
    EXPECT_EQ(demo["localizarTransportadora"].back(), '=');
    for (const char* marcador : {":sigla", ":pais"}) EXPECT_NE(demo["obterEstado"].find(marcador), std::string::npos);
    for (const char* marcador : {":estadoId", ":nome"}) EXPECT_NE(demo["obterCidade"].find(marcador), std::string::npos);
    EXPECT_NE(demo["enviarItensPedido"].find(":id_pedido"), std::string::npos);
    EXPECT_NE(demo["obterItensRota"].find(":id_rota"), std::string::npos);
}

// Through the loopback fake: a "/" inside an appended value and an accented name with a blank
// reach the simulator as the values they are.
TEST(SimuladorRavexNoServidor, ValoresCodificadosChegamComoOsValores) {
    // The tests above hand requests straight to the simulator; here they pass through HTTP, where
    // the decoding is done by the server.
    kavro::simulator::ServidorFalso servidor;
    SimuladorRavex ravex(configuracao());
    ravex.instala(servidor);
    httplib::Client cliente("127.0.0.1", servidor.porta());
    auto token = cliente.Post("/ravex/token", "password=p&username=u&grant_type=password", "application/x-www-form-urlencoded");
    ASSERT_TRUE(token);
    ASSERT_EQ(token->status, 200);
    const httplib::Headers autorizacao = {
        {"Authorization", "Bearer " + JsonRavex::parse(token->body)["access_token"].get<std::string>()}};

    // The slash travels as %2F and must arrive as a slash, or the number would not match the
    // configured one.
    auto transportadora = cliente.Get("/ravex/api/transportadoras?cnpj=14.725.836%2F0001-91", autorizacao);
    ASSERT_TRUE(transportadora);
    EXPECT_EQ(JsonRavex::parse(transportadora->body)["success"], true) << transportadora->body;

    auto cidade = cliente.Get("/ravex/api/cidades?estadoId=35&nome=S%C3%A3o%20Paulo", autorizacao);
    ASSERT_TRUE(cidade);
    EXPECT_EQ(JsonRavex::parse(cidade->body)["data"]["nome"], "São Paulo");

    // The number has a slash, but the item's path below carries the id issued for the order, so
    // the slash does not split that path.
    auto pedido = cliente.Post("/ravex/api/pedidos", autorizacao, R"({"numero":"A/1"})", "application/json");
    ASSERT_TRUE(pedido);
    const std::string id = JsonRavex::parse(pedido->body)["data"];
    auto item = cliente.Post(("/ravex/api/pedidos/" + id + "/itens").c_str(), autorizacao, "{}", "application/json");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->status, 200) << item->body;
}

// Listening on port 0 lets the system choose a port. The probe closes when the function returns,
// which leaves the port for the program to take.
int portaLivre() {
    QTcpServer sonda;
    sonda.listen(QHostAddress::LocalHost, 0);
    return sonda.serverPort();
}

// The program the run command starts: the port asked for, printed alone on the first line,
// the demo's Ravex answering there, and a clean end when it is stopped.
TEST(ProgramaSimulador, AtendeNaPortaPedidaAteSerParado) {
    const QString programa = QString(KAVRO_BINARY_DIR) + "/simulator/kavro_simulator";
    ASSERT_TRUE(QFile::exists(programa)) << programa.toStdString();
    const int porta = portaLivre();
    QProcess processo;
    processo.start(programa, {"--port", QString::number(porta), "--ravex"});
    ASSERT_TRUE(processo.waitForStarted());
    // Reading waits for the first output, which comes once the program has its port. A client made
    // earlier could find nobody listening.
    ASSERT_TRUE(processo.waitForReadyRead(10000));
    // toInt gives 0 when anything but the number is on the line, so this also checks that the port
    // stands alone.
    EXPECT_EQ(processo.readLine().trimmed().toInt(), porta);

    httplib::Client cliente("127.0.0.1", porta);
    auto token = cliente.Post("/ravex/token", "password=p&username=u&grant_type=password", "application/x-www-form-urlencoded");
    ASSERT_TRUE(token);
    const httplib::Headers autorizacao = {
        {"Authorization", "Bearer " + JsonRavex::parse(token->body)["access_token"].get<std::string>()}};
    // The refused product comes from the program's own --ravex configuration, not from
    // configuracao() above.
    auto produto = cliente.Post("/ravex/api/produtos", autorizacao, R"({"codigo":"AVE099"})", "application/json");
    ASSERT_TRUE(produto);
    EXPECT_EQ(produto->status, 400) << "the demo's refused product";

    processo.terminate();
    ASSERT_TRUE(processo.waitForFinished(10000));
    // A process ended by an unhandled signal would not count as a normal exit, so the program has
    // to handle the request to stop and return 0 by itself.
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 0);
}

TEST(ProgramaSimulador, OpcaoDesconhecidaOuPortaOcupadaTerminaComErro) {
    const QString programa = QString(KAVRO_BINARY_DIR) + "/simulator/kavro_simulator";
    QTcpServer ocupada;
    // Keeps listening until the test ends, so the port in the last case stays taken.
    ASSERT_TRUE(ocupada.listen(QHostAddress::LocalHost, 0));
    // Code 2 is for arguments that cannot be used: an unknown option, a port that is no number or
    // lies above 65535, or a value missing or empty. Code 1 is for a good port that is already in
    // use.
    struct Caso {
        QStringList argumentos;
        int codigo;
    } casos[] = {{{"--roadnet"}, 2}, {{"--port", "abc"}, 2}, {{"--port", "70000"}, 2}, {{"--port"}, 2},
                 {{"--ravex", "--state"}, 2}, {{"--ravex", "--state", ""}, 2},
                 {{"--port", QString::number(ocupada.serverPort())}, 1}};
    for (const auto& caso : casos) {
        QProcess processo;
        processo.start(programa, caso.argumentos);
        // A program that accepted the arguments would go on serving, and the wait would fail after
        // ten seconds.
        ASSERT_TRUE(processo.waitForFinished(10000)) << caso.argumentos.join(' ').toStdString();
        EXPECT_EQ(processo.exitCode(), caso.codigo) << caso.argumentos.join(' ').toStdString();
        // The run command's reader takes the first line as the port, so a failed start must leave
        // standard output empty and explain itself on standard error.
        EXPECT_TRUE(processo.readAllStandardOutput().isEmpty()) << "no port printed";
        EXPECT_FALSE(processo.readAllStandardError().isEmpty());
    }
}

}  // namespace
