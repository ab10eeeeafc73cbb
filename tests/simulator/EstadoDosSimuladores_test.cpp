// The state of the demo's simulators kept in a file from one instance to the next, as the run
// command's simulator keeps it from one run to the next: what one instance of each service
// received, the next one finds; a missing or unreadable file gives the initial state and a line
// saying so; a write that fails is said once and the service still answers; and a simulator
// given no file (every test's) writes nothing.
#include "simulator/ArquivoDeEstado.h"
#include "simulator/SimuladorApisul.h"
#include "simulator/SimuladorPathfindViagem.h"
#include "simulator/SimuladorRavex.h"
#include "simulator/SimuladorTrafegus.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using kavro::simulator::EstadoJson;
using kavro::simulator::RequisicaoRecebida;
using kavro::simulator::SimuladorComEstado;
using JsonEstado = nlohmann::json;

struct RespostaEstado {
    int status = 0;
    std::string corpo;
    JsonEstado json() const { return JsonEstado::parse(corpo, nullptr, false); }
};

// Sends requests to one simulator instance, as the server hands them over.
struct Chamador {
    SimuladorComEstado& simulador;
    std::map<std::string, std::string> cabecalhos;  // names in lower case, sent with every request

    RespostaEstado chama(const std::string& metodo, const std::string& caminho, const std::string& corpo = {},
                         std::multimap<std::string, std::string> parametros = {}) {
        RequisicaoRecebida r;
        r.metodo = metodo;
        r.caminho = r.caminhoDecodificado = caminho;
        r.parametros = std::move(parametros);
        r.cabecalhos = cabecalhos;
        r.corpo = corpo;
        auto resposta = simulador.atende(r);
        EXPECT_TRUE(resposta.has_value()) << metodo << " " << caminho;
        return resposta ? RespostaEstado{resposta->status, resposta->corpo} : RespostaEstado{};
    }
};

// Values one run leaves for the next to look for (ids and codes the service issued).
using Guardados = std::map<std::string, std::string>;

// One service: how the program makes it, requests that change what it holds (the first run),
// what the next run must find of them, and what an instance in its initial state answers to
// the same look-ups.
struct CasoServico {
    std::string servico;
    std::string arquivo;
    std::function<std::unique_ptr<SimuladorComEstado>()> novo;
    std::function<void(Chamador&, Guardados&)> muda;
    std::function<void(Chamador&, const Guardados&)> encontra;
    std::function<void(Chamador&, const Guardados&)> naoEncontra;
};

// ---- Pathfind ----

void entraPathfind(Chamador& c) {
    auto t = c.chama("POST", "/pathfind/auth/token", R"({"operationCode":"OP","userCode":"u","uuid":"x"})");
    ASSERT_EQ(t.status, 200) << t.corpo;
    c.cabecalhos["authorization"] = "Bearer " + t.json().at("token").get<std::string>();
}

CasoServico casoPathfind() {
    CasoServico c;
    c.servico = "Pathfind";
    c.arquivo = "pathfind.json";
    c.novo = [] {
        return std::make_unique<kavro::simulator::SimuladorPathfindViagem>(
            kavro::simulator::configuracaoPathfindDemonstracao());
    };
    // PF-1: release asked only; PF-2: released and read as released.
    c.muda = [](Chamador& ch, Guardados&) {
        entraPathfind(ch);
        for (const std::string rota : {"PF-1", "PF-2"}) {
            EXPECT_EQ(ch.chama("POST", "/pathfind/api/carregamentos", R"([{"idRoute":")" + rota + R"(","pois":["P1"]}])")
                          .status,
                      200);
            EXPECT_EQ(ch.chama("POST", "/pathfind/api/rotas/" + rota + "/liberacao").status, 202);
        }
        EXPECT_NE(ch.chama("GET", "/pathfind/api/rotas/PF-2/liberacao").corpo.find(R"("status":"DONE")"), std::string::npos);
    };
    c.encontra = [](Chamador& ch, const Guardados&) {
        auto antigo = ch.chama("GET", "/pathfind/api/rotas/PF-1/liberacao");
        EXPECT_EQ(antigo.status, 401) << "the earlier run's token is not kept: " << antigo.corpo;
        entraPathfind(ch);
        auto& pathfind = dynamic_cast<kavro::simulator::SimuladorPathfindViagem&>(ch.simulador);
        EXPECT_EQ(pathfind.estadoDaRota("PF-1"), "PENDING");
        EXPECT_EQ(pathfind.estadoDaRota("PF-2"), "DONE");
        auto pendente = ch.chama("GET", "/pathfind/api/rotas/PF-1/liberacao");
        EXPECT_EQ(pendente.status, 200) << pendente.corpo;
        EXPECT_NE(pendente.corpo.find(R"("status":"DONE")"), std::string::npos) << pendente.corpo;
        auto revertida = ch.chama("POST", "/pathfind/api/rotas/PF-2/liberacao/reverter");
        EXPECT_EQ(revertida.status, 200) << revertida.corpo;
    };
    c.naoEncontra = [](Chamador& ch, const Guardados&) {
        entraPathfind(ch);
        for (const std::string rota : {"PF-1", "PF-2"})
            EXPECT_EQ(ch.chama("GET", "/pathfind/api/rotas/" + rota + "/liberacao").status, 404) << rota;
    };
    return c;
}

// ---- Trafegus ----

CasoServico casoTrafegus() {
    CasoServico c;
    c.servico = "Trafegus";
    c.arquivo = "trafegus.json";
    c.novo = [] {
        return std::make_unique<kavro::simulator::SimuladorTrafegus>(kavro::simulator::configuracaoTrafegusDemonstracao());
    };
    auto entra = [](Chamador& ch) {
        ch.cabecalhos["authorization"] = "Basic dXN1YXJpbzpzZW5oYQ==";  // usuario:senha
        ch.cabecalhos["x-app-trafegus"] = "417";
    };
    c.muda = [entra](Chamador& ch, Guardados& g) {
        entra(ch);
        auto motorista = ch.chama("POST", "/trafegus/ws/motorista", R"({"motorista":[{"cpf_motorista":"111"}]})");
        g["motorista"] = motorista.json().value("codigo_motorista", "");
        ch.chama("POST", "/trafegus/ws/transportador", R"({"transportador":[{"documento_transportador":"T1"}]})");
        ch.chama("POST", "/trafegus/ws/veiculo", R"({"veiculo":[{"placa":"ABC1D23"}]})");
        auto viagem = ch.chama("POST", "/trafegus/ws/viagem",
                               R"({"viagem":[{"viag_codigo_externo":"9103","documento_transportador":"T1",)"
                               R"("veiculos":[{"placa":"ABC1D23"}],"motoristas":[{"cpf_moto":"111"}]}]})");
        g["viagem"] = viagem.json().value("cod_viagem", "");
        ASSERT_FALSE(g["viagem"].empty()) << viagem.corpo;
        EXPECT_EQ(ch.chama("PUT", "/trafegus/ws/viagem/" + g["viagem"] + "/status",
                           R"({"status_viagem":{"id_novo_status":1}})")
                      .status,
                  201);
    };
    c.encontra = [entra](Chamador& ch, const Guardados& g) {
        entra(ch);
        EXPECT_EQ(ch.chama("GET", "/trafegus/ws/motorista/111").json().value("codigo", "?"), g.at("motorista"));
        const std::string estado = "/trafegus/ws/viagem/" + g.at("viagem") + "/status";
        auto iniciada = ch.chama("PUT", estado, R"({"status_viagem":{"id_novo_status":1}})");
        EXPECT_EQ(iniciada.status, 409) << "started in the earlier run: " << iniciada.corpo;
        EXPECT_EQ(ch.chama("PUT", estado, R"({"status_viagem":{"id_novo_status":2}})").status, 201);
        // The codes go on from where they were: a new driver never gets an earlier code.
        auto novo = ch.chama("POST", "/trafegus/ws/motorista", R"({"motorista":[{"cpf_motorista":"222"}]})");
        const std::string codigo = novo.json().value("codigo_motorista", "");
        EXPECT_NE(codigo, g.at("motorista"));
        EXPECT_NE(codigo, g.at("viagem"));
    };
    c.naoEncontra = [entra](Chamador& ch, const Guardados& g) {
        entra(ch);
        EXPECT_EQ(ch.chama("GET", "/trafegus/ws/motorista/111").json().value("codigo", "?"), "");
        EXPECT_EQ(ch.chama("PUT", "/trafegus/ws/viagem/" + g.at("viagem") + "/status",
                           R"({"status_viagem":{"id_novo_status":2}})")
                      .status,
                  404);
        // The demo's vehicle known from the start is still known.
        EXPECT_NE(ch.chama("GET", "/trafegus/ws/veiculo/PRM3C41").json().value("codigo", ""), "");
    };
    return c;
}

// ---- Ravex ----

void entraRavex(Chamador& c) {
    c.cabecalhos.erase("authorization");
    auto t = c.chama("POST", "/ravex/token", "grant_type=password&username=u&password=p");
    ASSERT_EQ(t.status, 200) << t.corpo;
    c.cabecalhos["authorization"] = "Bearer " + t.json().at("access_token").get<std::string>();
}

std::string dadoRavex(const RespostaEstado& r) {
    const JsonEstado j = r.json();
    if (!j.is_object() || !j.contains("data")) return {};
    const JsonEstado& d = j["data"];
    if (d.is_string()) return d.get<std::string>();
    return d.is_object() && d.contains("id") ? d["id"].get<std::string>() : std::string();
}

CasoServico casoRavex() {
    CasoServico c;
    c.servico = "Ravex";
    c.arquivo = "ravex.json";
    c.novo = [] { return std::make_unique<kavro::simulator::SimuladorRavex>(kavro::simulator::configuracaoDemonstracao()); };
    const std::string viagens = "/ravex/api/viagens-faturadas";
    c.muda = [viagens](Chamador& ch, Guardados& g) {
        entraRavex(ch);
        g["pedido"] = dadoRavex(ch.chama("POST", "/ravex/api/pedidos", R"({"numero":"4001"})"));
        EXPECT_EQ(ch.chama("POST", "/ravex/api/pedidos/" + g["pedido"] + "/itens", "{}").status, 200);
        ch.chama("POST", "/ravex/api/pedidos", R"({"numero":"4002"})");
        g["viagem"] = dadoRavex(ch.chama("POST", viagens, R"({"identificador":"9105"})"));
        g["entrega"] = dadoRavex(ch.chama("POST", viagens + "/" + g["viagem"] + "/entregas", R"({"pontoReferenciaId":"61141"})"));
        g["nota"] = dadoRavex(
            ch.chama("POST", viagens + "/" + g["viagem"] + "/entregas/" + g["entrega"] + "/notas", R"({"numero":"60101"})"));
        ASSERT_FALSE(g["nota"].empty());
    };
    c.encontra = [viagens](Chamador& ch, const Guardados& g) {
        entraRavex(ch);
        // The orders sent in the earlier run are planned now, and the routes hold them.
        const JsonEstado rotas = ch.chama("GET", "/ravex/api/rotas").json();
        ASSERT_EQ(rotas.at("data").size(), 1u) << rotas.dump();
        const std::string rota = rotas["data"][0]["id"].get<std::string>();
        const std::string itens = ch.chama("GET", "/ravex/api/rotas/" + rota + "/itens").corpo;
        EXPECT_NE(itens.find("4001"), std::string::npos) << itens;
        EXPECT_NE(itens.find("4002"), std::string::npos) << itens;
        EXPECT_EQ(dadoRavex(ch.chama("GET", viagens, {}, {{"identificador", "9105"}})), g.at("viagem"));
        EXPECT_EQ(dadoRavex(ch.chama("GET", viagens + "/" + g.at("viagem") + "/entregas", {},
                                     {{"pontoReferenciaId", "61141"}})),
                  g.at("entrega"));
        EXPECT_EQ(ch.chama("POST", viagens + "/" + g.at("viagem") + "/entregas/" + g.at("entrega") + "/notas/" + g.at("nota") +
                                       "/itens",
                           "{}")
                      .status,
                  200);
        EXPECT_EQ(dadoRavex(ch.chama("POST", "/ravex/api/pedidos", R"({"numero":"4001"})")), g.at("pedido"));
        // The ids go on from where they were.
        const std::string novo = dadoRavex(ch.chama("POST", "/ravex/api/pedidos", R"({"numero":"4003"})"));
        for (const auto& [nome, id] : g) EXPECT_NE(novo, id) << nome;
    };
    c.naoEncontra = [viagens](Chamador& ch, const Guardados&) {
        entraRavex(ch);
        EXPECT_EQ(ch.chama("GET", "/ravex/api/rotas").json().at("data").size(), 0u);
        EXPECT_EQ(ch.chama("GET", viagens, {}, {{"identificador", "9105"}}).json().value("success", true), false);
    };
    return c;
}

// ---- ApisulLog ----

RespostaEstado chamaSmp(Chamador& ch, const std::string& operacao, const std::string& conteudo) {
    ch.cabecalhos["soapaction"] = "\"http://tempuri.org/ISMP/" + operacao + "\"";
    return ch.chama("POST", kavro::simulator::SimuladorApisul::kCaminho,
                    R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><)" + operacao +
                        R"( xmlns="http://tempuri.org/"><token>739140528</token>)" + conteudo + "</" + operacao +
                        "></s:Body></s:Envelope>");
}

std::string insereSmp(Chamador& ch) {
    auto r = chamaSmp(ch, "InsereSMP",
                      "<smp><CNPJTransportadora>1</CNPJTransportadora><SMPPontoModeloIntegracao/>"
                      "<SMPPontoModeloIntegracao/></smp>");
    const auto inicio = r.corpo.find("<a:NumeroSMP>");
    const auto fim = r.corpo.find("</a:NumeroSMP>");
    EXPECT_NE(inicio, std::string::npos) << r.corpo;
    return inicio == std::string::npos ? std::string() : r.corpo.substr(inicio + 13, fim - inicio - 13);
}

std::string statusSmp(Chamador& ch, const std::string& numero) {
    auto r = chamaSmp(ch, "BuscaSMP", "<NumeroSMP>" + numero + "</NumeroSMP><AnoSMP>2026</AnoSMP>");
    const auto inicio = r.corpo.find("<m:Status>");
    if (inicio == std::string::npos) return r.corpo.find("não encontrada") != std::string::npos ? "não encontrada" : r.corpo;
    return r.corpo.substr(inicio + 10, r.corpo.find("</m:Status>") - inicio - 10);
}

CasoServico casoApisul() {
    CasoServico c;
    c.servico = "ApisulLog";
    c.arquivo = "apisul.json";
    c.novo = [] {
        auto configuracao = kavro::simulator::configuracaoApisulDemonstracao();
        configuracao.ano = 2026;
        return std::make_unique<kavro::simulator::SimuladorApisul>(configuracao);
    };
    c.muda = [](Chamador& ch, Guardados& g) {
        g["aprovada"] = insereSmp(ch);
        g["cancelada"] = insereSmp(ch);
        EXPECT_NE(chamaSmp(ch, "CancelaSMP", "<NumeroSMP>" + g["cancelada"] + "</NumeroSMP><AnoSMP>2026</AnoSMP>")
                      .corpo.find("<a:SMPCancelada>true"),
                  std::string::npos);
    };
    c.encontra = [](Chamador& ch, const Guardados& g) {
        EXPECT_EQ(statusSmp(ch, g.at("aprovada")), "Aprovada");
        EXPECT_EQ(statusSmp(ch, g.at("cancelada")), "Cancelada");
        EXPECT_EQ(insereSmp(ch), std::to_string(std::stoi(g.at("cancelada")) + 1)) << "the numbers go on";
    };
    c.naoEncontra = [](Chamador& ch, const Guardados& g) {
        EXPECT_EQ(statusSmp(ch, g.at("aprovada")), "não encontrada");
        EXPECT_EQ(statusSmp(ch, g.at("cancelada")), "não encontrada");
        EXPECT_EQ(insereSmp(ch), g.at("aprovada")) << "numbered from the start";
    };
    return c;
}

std::vector<CasoServico> casosServico() { return {casoPathfind(), casoTrafegus(), casoRavex(), casoApisul()}; }

// ---- Instances kept in a folder ----

struct Instancia {
    std::vector<std::string> linhas;  // what it said about its state
    std::unique_ptr<SimuladorComEstado> simulador;
};

std::unique_ptr<Instancia> instanciaGuardada(const CasoServico& caso, const QString& pasta) {
    auto i = std::make_unique<Instancia>();
    i->simulador = caso.novo();
    kavro::simulator::guardaEstadoEmArquivo(*i->simulador, caso.servico, (pasta + "/").toStdString() + caso.arquivo,
                                            [linhas = &i->linhas](const std::string& l) { linhas->push_back(l); });
    return i;
}

// The run that leaves a state: its instance is gone when this returns, as the program at a run's end.
Guardados primeiraExecucao(const CasoServico& caso, const QString& pasta) {
    Guardados g;
    auto i = instanciaGuardada(caso, pasta);
    Chamador ch{*i->simulador, {}};
    caso.muda(ch, g);
    return g;
}

QByteArray conteudoDoArquivo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool temLinha(const std::vector<std::string>& linhas, const std::vector<std::string>& trechos) {
    for (const std::string& l : linhas) {
        bool todos = true;
        for (const std::string& t : trechos) todos = todos && l.find(t) != std::string::npos;
        if (todos) return true;
    }
    return false;
}

std::string juntas(const std::vector<std::string>& linhas) {
    std::string t;
    for (const std::string& l : linhas) t += l + "\n";
    return t;
}

TEST(EstadoDosSimuladores, OQueUmaInstanciaRecebeuAProximaEncontra) {
    for (const CasoServico& caso : casosServico()) {
        SCOPED_TRACE(caso.servico);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const Guardados g = primeiraExecucao(caso, pasta.path());
        // Only the service's file: what was written aside was renamed over it.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromStdString(caso.arquivo)});

        auto segunda = instanciaGuardada(caso, pasta.path());
        EXPECT_TRUE(temLinha(segunda->linhas, {"estado do " + caso.servico + " lido de", caso.arquivo})) << juntas(segunda->linhas);
        Chamador ch{*segunda->simulador, {}};
        caso.encontra(ch, g);
        // And what the second run changed, a third one finds.
        auto terceira = instanciaGuardada(caso, pasta.path());
        EXPECT_EQ(terceira->simulador->estado(), segunda->simulador->estado());
    }
}

// A release asked for in one run and read as done in the next stays done in the one after: the
// change a look-up makes is kept as well.
TEST(EstadoDosSimuladores, LiberacaoLidaNumaExecucaoContinuaFeitaNaSeguinte) {
    const CasoServico caso = casoPathfind();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    primeiraExecucao(caso, pasta.path());
    {
        auto segunda = instanciaGuardada(caso, pasta.path());
        Chamador ch{*segunda->simulador, {}};
        entraPathfind(ch);
        EXPECT_NE(ch.chama("GET", "/pathfind/api/rotas/PF-1/liberacao").corpo.find("DONE"), std::string::npos);
    }
    auto terceira = instanciaGuardada(caso, pasta.path());
    EXPECT_EQ(dynamic_cast<kavro::simulator::SimuladorPathfindViagem&>(*terceira->simulador).estadoDaRota("PF-1"), "DONE");
}

// A simulator given no file, as every test's, keeps its state in memory only: the next instance
// starts from the initial state, and nothing is written.
TEST(EstadoDosSimuladores, SemArquivoOEstadoFicaNaMemoria) {
    for (const CasoServico& caso : casosServico()) {
        SCOPED_TRACE(caso.servico);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString anterior = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(pasta.path()));
        Guardados g;
        {
            auto simulador = caso.novo();
            Chamador ch{*simulador, {}};
            caso.muda(ch, g);
        }
        auto seguinte = caso.novo();
        Chamador ch{*seguinte, {}};
        caso.naoEncontra(ch, g);
        QDir::setCurrent(anterior);
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

// A state file that cannot be read as the service's state, whatever is wrong with it: the
// initial state, a line naming the file, and the file set aside (not written over); the next
// change writes a whole state again, which the next instance reads.
TEST(EstadoDosSimuladores, ArquivoIlegivelOuAusenteDaOEstadoInicialComUmaLinha) {
    struct Estragado {
        std::string descricao;
        // The file's text made from a good state of the service (nothing: no file at all).
        std::function<std::optional<std::string>(const std::string& servico, const EstadoJson& bom)> texto;
    };
    auto envelope = [](const std::string& servico, int versao, const EstadoJson& estado) {
        return EstadoJson{{"servico", servico}, {"versao", versao}, {"estado", estado}}.dump();
    };
    const std::vector<Estragado> casos = {
        {"missing", [](auto&, auto&) { return std::nullopt; }},
        {"empty", [](auto&, auto&) { return std::string(); }},
        {"cut short", [envelope](auto& s, auto& bom) {
             const std::string t = envelope(s, 1, bom);
             return t.substr(0, t.size() / 2);
         }},
        {"binary", [](auto&, auto&) { return std::string("\x1f\x8b\x08\0\xff\xfe", 6); }},
        {"not an object", [](auto&, auto&) { return std::string("[1,2,3]"); }},
        {"another service's", [envelope](auto&, auto& bom) { return envelope("Roadnet", 1, bom); }},
        {"another version", [envelope](auto& s, auto& bom) { return envelope(s, 2, bom); }},
        {"no state", [](auto& s, auto&) { return EstadoJson{{"servico", s}, {"versao", 1}}.dump(); }},
        {"state not an object", [envelope](auto& s, auto&) { return envelope(s, 1, EstadoJson("x")); }},
        // All of it reads but the last member: nothing of it is taken.
        {"last member broken", [envelope](auto& s, auto& bom) {
             EstadoJson e = bom;
             (--e.end()).value() = EstadoJson::array({EstadoJson::object({{"x", nullptr}})});
             return envelope(s, 1, e);
         }},
        {"first member of the wrong type", [envelope](auto& s, auto& bom) {
             EstadoJson e = bom;
             e.begin().value() = "x";
             return envelope(s, 1, e);
         }},
    };
    for (const CasoServico& servico : casosServico()) {
        // A good state of the service, from a first run in a folder of its own.
        QTemporaryDir origem;
        ASSERT_TRUE(origem.isValid());
        const Guardados g = primeiraExecucao(servico, origem.path());
        const EstadoJson bom = instanciaGuardada(servico, origem.path())->simulador->estado();
        ASSERT_FALSE(bom.empty());
        for (const Estragado& caso : casos) {
            SCOPED_TRACE(servico.servico + ": " + caso.descricao);
            QTemporaryDir pasta;
            ASSERT_TRUE(pasta.isValid());
            const QString arquivo = pasta.path() + "/" + QString::fromStdString(servico.arquivo);
            const auto texto = caso.texto(servico.servico, bom);
            if (texto) {
                QFile f(arquivo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(texto->data(), static_cast<qint64>(texto->size()));
            }
            {
                auto i = instanciaGuardada(servico, pasta.path());
                EXPECT_TRUE(temLinha(i->linhas, {servico.servico, arquivo.toStdString(), "começa do estado inicial"}))
                    << juntas(i->linhas);
                if (texto) {
                    EXPECT_TRUE(temLinha(i->linhas, {"não pôde ser lido", arquivo.toStdString() + ".ilegivel"}))
                        << juntas(i->linhas);
                    EXPECT_EQ(conteudoDoArquivo(arquivo + ".ilegivel").toStdString(), *texto) << "set aside as it was";
                }
                Chamador ch{*i->simulador, {}};
                servico.naoEncontra(ch, g);
                Guardados novos;
                servico.muda(ch, novos);
            }
            auto seguinte = instanciaGuardada(servico, pasta.path());
            EXPECT_TRUE(temLinha(seguinte->linhas, {"lido de"})) << juntas(seguinte->linhas);
        }
    }
}

// A state that cannot be written (its folder is a file): one line for the first failure, none for
// the next ones, and the service answers as one that keeps no file.
TEST(EstadoDosSimuladores, GravacaoQueFalhaEDitaUmaVezEOServicoSegue) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile arquivoNoCaminho(pasta.path() + "/naoEPasta");
    ASSERT_TRUE(arquivoNoCaminho.open(QIODevice::WriteOnly));
    arquivoNoCaminho.close();
    for (const CasoServico& caso : casosServico()) {
        SCOPED_TRACE(caso.servico);
        auto i = instanciaGuardada(caso, pasta.path() + "/naoEPasta");
        Chamador ch{*i->simulador, {}};
        Guardados g;
        caso.muda(ch, g);
        int falhas = 0;
        for (const std::string& l : i->linhas) falhas += l.find("não pôde ser gravado") != std::string::npos;
        EXPECT_EQ(falhas, 1) << juntas(i->linhas);

        auto semArquivo = caso.novo();
        Chamador referencia{*semArquivo, {}};
        Guardados r;
        caso.muda(referencia, r);
        EXPECT_EQ(i->simulador->estado(), semArquivo->estado());
    }
}

}  // namespace
