// Times the trip actions of the monitoring screen's operation panel against fakes of the three
// monitoring services on the loopback, in a database of its own cloned from the schema template:
// 1. a Ravex billed trip of 20 deliveries (200 invoice items) and one of 200 deliveries (2,000
//    items): sent ("Envia": trip, deliveries, invoices, items), sent again with everything at
//    Ravex (look-ups only), then cancelled ("Cancela", every id cleared); with the 200/20 ratio;
// 2. a Trafegus trip of 200 delivery places, each with its bill of lading and invoice: sent
//    (registry look-ups, the trip document, the start) and cancelled;
// 3. an ApisulLog SMP of 200 customer stops: sent (InsereSMP) and cancelled (CancelaSMP);
// before the Trafegus and ApisulLog sends, and for a Pathfind load list of 20 orders, the send
// answered by a failure whose body is just under the HTTP client's 16 MB cap (stage 0): it must
// end, with its pending row, in reasonable time.
// Prints, per stage, the requests the fake received, the connections it accepted, seconds, the
// baseline and memory. Each stage presses the button on a screen of its own, opened for the load
// list as the user opens it.
//
// Needs the private cluster's environment (eval "$(scripts/db env)"); scripts/bench builds and runs it.
#include "BenchSupport.h"
#include "LinhaDeBase.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/HttpClient.h"
#include "platform/Query.h"
#include "simulator/RespostaJson.h"
#include "simulator/ServidorFalso.h"

#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <QTextEdit>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using kavro::bench::confere;
using kavro::bench::literal;
using kavro::bench::run;
using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;
using kavro::platform::Query;
using kavro::simulator::RequisicaoRecebida;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::respostaJson;
using kavro::simulator::ServidorFalso;
using Etapa = kavro::bench::EtapaComRequisicoes;

// Must stay below 100: semeiaRomaneio numbers an invoice's items as invoice id * 100 + position,
// so invoice 10001 holds 1000101 to 1000110. It is also the number of products registered, as item
// i names product i.
constexpr int kItensPorNota = 10;

// The companies, their APIs and load lists. Every order of a load list has a customer, an
// outgoing invoice with its electronic invoice and an active bill of lading of its own.
struct Romaneio {
    int empresa;
    qint64 numero;
    int pedidos;
    // The ranges of two load lists must not meet, since these numbers identify rows in tables the
    // lists share: base 10000 with 20 orders takes 10001 to 10020, and base 20000 with 200 takes
    // 20001 to 20200.
    qint64 base;  // orders, customers, invoices and bills are numbered base + 1 .. base + pedidos
};
// semeiaCadastros creates companies, user permissions and vehicles for 1 to 4 with
// generate_series, and a load list uses its company's number as its vehicle code. A new company
// needs those bounds widened and a parametros row of its own.
constexpr int kEmpresaRavex = 1, kEmpresaTrafegus = 2, kEmpresaApisul = 3, kEmpresaPathfind = 4;
// These equal the company numbers but are keys of another table: semeiaConfiguracao writes them to
// integracao_api and to the resources, and semeiaCadastros puts each in its company's parametros
// row.
constexpr int kApiRavex = 1, kApiTrafegus = 2, kApiApisul = 3, kApiPathfind = 4;
// Apart from their keys the two Ravex lists differ in size alone, 20 orders against 200, so that
// imprimeRazoes can compare their stages; they share one company with its vehicle, driver and
// settings.
constexpr Romaneio kRavexPequeno{kEmpresaRavex, 101, 20, 10000};
constexpr Romaneio kRavexGrande{kEmpresaRavex, 102, 200, 20000};
constexpr Romaneio kTrafegus{kEmpresaTrafegus, 201, 200, 30000};
constexpr Romaneio kApisul{kEmpresaApisul, 301, 200, 40000};
constexpr Romaneio kPathfind{kEmpresaPathfind, 401, 20, 50000};

// Fictitious values of the benchmark's own configuration.
const char* const kTokenApisul = "73519246";
const char* const kCodigoAplicacaoTrafegus = "417";

// ---------------------------------------------------------------------------------------------
// The fakes: Ravex's billed trips, Trafegus' registry and trips, ApisulLog's SMP service.

RespostaRoteirizada soap(const std::string& operacao, const std::string& conteudo) {
    RespostaRoteirizada r;
    r.tipoConteudo = "text/xml; charset=utf-8";
    // The operation names both wrapper elements: InsereSMP yields InsereSMPResponse around
    // a:InsereSMPResult. conteudo goes in unescaped, so it must be well-formed XML, and it can use
    // the prefixes a and b because they are declared on the Result element.
    r.corpo = R"(<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><)" +
              operacao + R"(Response xmlns="http://tempuri.org/"><a:)" + operacao +
              R"(Result xmlns:a="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno")"
              R"( xmlns:b="http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno")"
              R"( xmlns:i="http://www.w3.org/2001/XMLSchema-instance">)" +
              conteudo + "</a:" + operacao + "Result></" + operacao + "Response></s:Body></s:Envelope>";
    return r;
}

// Counts occurrences that do not overlap by moving the search past each match: "aaaa" holds "aa"
// twice. trecho must not be empty, or the search would stay in place.
std::size_t ocorrencias(const std::string& texto, const std::string& trecho) {
    std::size_t n = 0;
    for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + trecho.size())) ++n;
    return n;
}

// Plays the three services from one handler and keeps just enough state for the checks: the Ravex
// trips with their reference points, and counts taken from what is posted. Requests and checks
// both reach that state, so atende and the public methods that touch it take the mutex. The
// private handlers run under the lock atende already holds and must not lock again, as std::mutex
// is not recursive.
class Servicos {
public:
    void instala(ServidorFalso& servidor) {
        // The handler holds this object's address, so the object must not move once installed; it
        // stays put as a member of Rodada.
        servidor.trata([this](const RequisicaoRecebida& r) { return atende(r); });
    }

    // What the fakes hold, for the stages' checks.
    std::size_t itensRavex() const {
        // Counts the items posted since the object was made, baseline repeats included, and is not
        // reset; a check has to compare two readings.
        std::lock_guard<std::mutex> l(m_mutex);
        return m_itensRavex;
    }
    // Overwritten by each trip posted, so it describes the last one, repeats included; it has to
    // be read before the baseline or a further send.
    std::size_t locaisUltimaViagemTrafegus() const {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_locaisTrafegus;
    }
    std::size_t pontosUltimaSmp() const {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_pontosSmp;
    }
    // While on, every request is answered by a failure whose body is just under the HTTP client's
    // reply cap (a gateway's error page gone wild).
    void falhaGrande(bool ligada) {
        std::lock_guard<std::mutex> l(m_mutex);
        // The body is built once, on first use, and kept when the switch goes off. Rodada turns
        // the switch on before the stage's measurement begins, so building the body counts neither
        // in the stage's time nor in its growth.
        if (ligada && m_falhaGrande.corpo.empty()) {
            m_falhaGrande.status = 400;
            m_falhaGrande.tipoConteudo = "text/plain";
            // Taking the cap from HttpRequest's default keeps the body 1,024 bytes below it if
            // that default changes; 16 MB gives 16,776,192 characters.
            m_falhaGrande.corpo.assign(static_cast<std::size_t>(kavro::platform::HttpRequest{}.maxReplyBytes) - 1024, 'x');
        }
        m_falhaGrandeLigada = ligada;
    }

private:
    // A trip stays in the map after its cancellation, marked, so requests that carry its id still
    // find it, as when the baseline repeats a stage's requests after the cancelling stage has run.
    struct ViagemRavex {
        std::string identificador;
        bool cancelada = false;
        std::set<std::string> pontos;  // reference points with a delivery
    };

    // Routes by path, since the APIs share one address. The failure switch comes first so that it
    // also reaches Pathfind's paths, for which no branch exists below. An empty optional means
    // that these fakes have no answer for the request.
    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& r) {
        std::lock_guard<std::mutex> l(m_mutex);
        // Returns a copy of the body for each request; the fake runs in the measured process, so
        // these copies are part of stage 0's memory.
        if (m_falhaGrandeLigada) return m_falhaGrande;
        const std::string& p = r.caminhoDecodificado;
        if (p.rfind("/ravex/", 0) == 0) return ravex(r);
        if (p.rfind("/trafegus/", 0) == 0) return trafegus(r);
        if (p == "/ApisulLog.Integracao.SMP.svc" && r.metodo == "POST") return apisul(r);
        return std::nullopt;
    }

    std::optional<RespostaRoteirizada> ravex(const RequisicaoRecebida& r) {
        // regex_match needs the whole path to fit, and [^/]+ stops at a slash, so
        // /ravex/viagemfaturada/500001/entrega/890001/notafiscal matches notas and neither entrega
        // nor itens. The branches below therefore do not depend on their order.
        static const std::regex identificador("/ravex/viagemfaturada/identificador/(\\w+)");
        static const std::regex entrega("/ravex/viagemfaturada/(\\d+)/entrega/([^/]+)");
        static const std::regex entregas("/ravex/viagemfaturada/(\\d+)/entrega");
        static const std::regex notas("/ravex/viagemfaturada/(\\d+)/entrega/([^/]+)/notafiscal");
        static const std::regex itens("/ravex/viagemfaturada/(\\d+)/entrega/([^/]+)/notafiscal/([^/]+)/item");
        static const std::regex cancela("/ravex/viagemfaturada/(\\d+)/cancelar");
        const std::string& p = r.caminhoDecodificado;
        std::smatch m;
        // Success with a new id drawn from the shared counter, for a look-up as well as a
        // creation; the id shows that an answer was given, not which delivery or invoice it
        // concerned.
        const auto aceita = [this](bool comId = true) {
            nlohmann::json corpo = {{"success", true}};
            if (comId) corpo["data"] = ++m_proximoId;
            return respostaJson(200, corpo);
        };
        // "Not found" is a 200 with success false, so the body, not the status, tells the caller
        // whether the record exists.
        const auto naoEncontrado = [] { return respostaJson(200, {{"success", false}, {"message", "Registro não encontrado"}}); };
        if (r.metodo == "POST" && p == "/ravex/token") return respostaJson(200, {{"access_token", "bench-token-ficticio"}});
        if (r.metodo == "GET" && std::regex_match(p, m, identificador)) {
            // A linear search, since trips are keyed by id. Cancelled trips are passed over, so
            // the repeat of a send, made after the cancelling stage, is again told that the trip
            // does not exist.
            for (const auto& [id, v] : m_viagens)
                if (v.identificador == m[1] && !v.cancelada) return respostaJson(200, {{"success", true}, {"data", id}});
            return naoEncontrado();
        }
        if (r.metodo == "POST" && p == "/ravex/viagemfaturada") {
            // With exceptions off, text that is not JSON gives a discarded value, for which
            // is_object is false, so a malformed body ends as a 400 instead of an exception in the
            // handler.
            const auto corpo = nlohmann::json::parse(r.corpo, nullptr, false);
            if (!corpo.is_object() || !corpo.contains("identificador")) return respostaJson(400, {{"success", false}});
            const long long id = ++m_proximoId;
            m_viagens[id].identificador = corpo["identificador"].get<std::string>();
            return respostaJson(200, {{"success", true}, {"data", id}});
        }
        if (r.metodo == "GET" && std::regex_match(p, m, entrega)) {
            // The path's last part is compared with the reference points stored by the delivery
            // posts, not with an id the fake gave out. Posts and look-ups agree only if both use
            // the same value for a customer.
            const auto v = m_viagens.find(std::stoll(m[1]));
            if (v == m_viagens.end() || !v->second.pontos.count(m[2])) return naoEncontrado();
            return aceita();
        }
        if (r.metodo == "POST" && std::regex_match(p, m, entregas)) {
            const auto v = m_viagens.find(std::stoll(m[1]));
            const auto corpo = nlohmann::json::parse(r.corpo, nullptr, false);
            if (v == m_viagens.end() || !corpo.is_object()) return respostaJson(400, {{"success", false}});
            // A set, so the same reference point posted twice counts as one delivery; a body
            // without the field stores an empty name, which no path can ask for, as [^/]+ needs a
            // character.
            v->second.pontos.insert(corpo.value("pontoReferenciaId", std::string()));
            return aceita();
        }
        // Invoices and items are accepted without checking that the trip or the delivery exists;
        // of the two, items alone are counted.
        if (r.metodo == "POST" && std::regex_match(p, m, notas)) return aceita();
        if (r.metodo == "POST" && std::regex_match(p, m, itens)) {
            ++m_itensRavex;
            return aceita();
        }
        if (r.metodo == "PUT" && std::regex_match(p, m, cancela)) {
            const auto v = m_viagens.find(std::stoll(m[1]));
            if (v == m_viagens.end()) return respostaJson(404, {{"success", false}, {"message", "Viagem inexistente"}});
            v->second.cancelada = true;
            return respostaJson(200, {{"success", true}, {"data", true}});
        }
        return std::nullopt;
    }

    // Every registry item is known; a trip is created, started and cancelled.
    std::optional<RespostaRoteirizada> trafegus(const RequisicaoRecebida& r) {
        // The slash and the text after it keep a look-up apart from a registration, whose path
        // ends at the register's name; /trafegus/veiculo alone gets no answer here.
        static const std::regex busca("/trafegus/(veiculo|motorista|ajudante|transportador)/.+");
        static const std::regex status("/trafegus/viagem/(\\d+)/status");
        const std::string& p = r.caminhoDecodificado;
        // Header names are looked up in lower case. The test covers every Trafegus path, so a send
        // that lost either header is refused at its first request instead of passing unnoticed.
        if (r.cabecalhos.count("authorization") == 0 || r.cabecalhos.count("x-app-trafegus") == 0)
            return respostaJson(401, {{"error", {"sem credenciais"}}});
        if (r.metodo == "GET" && std::regex_match(p, busca)) return respostaJson(200, {{"codigo", "TG-1"}});
        if (r.metodo == "POST" && p == "/trafegus/viagem") {
            // Counting the key counts the places without parsing the body: 202 are expected for
            // 200 deliveries with the origin and the destination.
            m_locaisTrafegus = ocorrencias(r.corpo, "\"vloc_descricao\"");
            return respostaJson(200, {{"cod_viagem", std::to_string(++m_proximoId)}});
        }
        // Start and cancellation have this same path in semeiaConfiguracao and get the same 201;
        // the fake does not tell them apart, and the stages' checks on status_monitoramento do.
        if (r.metodo == "PUT" && std::regex_match(p, status)) return respostaJson(201, {{"mensagem", {"ok"}}});
        return std::nullopt;
    }

    std::optional<RespostaRoteirizada> apisul(const RequisicaoRecebida& r) {
        const auto acao = r.cabecalhos.find("soapaction");
        // A missing SOAPAction header becomes an empty string, which contains neither operation
        // and so ends in no answer. The operation is searched for inside the value because the
        // header can carry quotes and a namespace around it.
        const std::string operacao = acao == r.cabecalhos.end() ? std::string() : acao->second;
        if (operacao.find("ISMP/InsereSMP") != std::string::npos) {
            // The text matches an opening tag and a closing one whatever the prefix, hence the
            // half: 201 stops give 402 matches. A self-closed element would not match.
            m_pontosSmp = ocorrencias(r.corpo, "IdTipoPontoSMP>") / 2;
            return soap("InsereSMP",
                        "<b:MensagensSucesso><b:RetornoMensagem><b:Codigo>1</b:Codigo><b:Mensagem>SMP inserida"
                        "</b:Mensagem></b:RetornoMensagem></b:MensagensSucesso><b:TransacaoOk>true</b:TransacaoOk>"
                        "<a:AnoSMP>2026</a:AnoSMP><a:NumeroSMP>" +
                            std::to_string(++m_proximoId) + "</a:NumeroSMP>");
        }
        if (operacao.find("ISMP/CancelaSMP") != std::string::npos)
            return soap("CancelaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMPCancelada>true</a:SMPCancelada>");
        return std::nullopt;
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    // One counter for the three services, incremented before use: the first id is 500001, and
    // trip, SMP and record numbers do not repeat between the services.
    long long m_proximoId = 500000;
    std::map<long long, ViagemRavex> m_viagens;
    std::size_t m_itensRavex = 0;
    std::size_t m_locaisTrafegus = 0;
    std::size_t m_pontosSmp = 0;
    RespostaRoteirizada m_falhaGrande;
    bool m_falhaGrandeLigada = false;
};

// ---------------------------------------------------------------------------------------------
// The data.

void semeiaConfiguracao(QSqlDatabase owner, const QString& url) {
    // The APIs get the same address, the fake's, and their paths tell them apart. They go in
    // first, as the resources below and the companies' settings refer to them by number.
    run(owner, QString(R"(
INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, usuario, senha, token, url) VALUES
  (%1, 'Ravex bench', 'bench.ravex', 'bench-senha-ficticia', NULL, %4),
  (%2, 'Trafegus bench', 'bench.trafegus', 'bench-senha-ficticia', NULL, %4),
  (%3, 'ApisulLog bench', 'bench.apisul', 'bench-senha-ficticia', %5, %4),
  (%6, 'Pathfind bench', 'bench.pathfind', 'bench-senha-ficticia', NULL, %4);
)")
                   .arg(kApiRavex)
                   .arg(kApiTrafegus)
                   .arg(kApiApisul)
                   .arg(literal(url), literal(kTokenApisul))
                   .arg(kApiPathfind));
    struct Recurso {
        int api;
        const char* nome;
        const char* caminho;
    };
    // The fake's patterns must follow these paths. A name after a colon stands for a value put in
    // per request, so :id_viagem_monitoramento with trip 500001 gives
    // /ravex/viagemfaturada/500001/cancelar, which the cancela pattern reads; a path ending in a
    // slash takes the searched value after it. A Ravex, Trafegus or ApisulLog path changed here
    // alone would get no answer from Servicos.
    const Recurso recursos[] = {
        {kApiRavex, "Authenticate", "/ravex/token"},
        {kApiRavex, "localizarViagemFaturadaIdentificador", "/ravex/viagemfaturada/identificador/"},
        {kApiRavex, "enviarViagemFaturada", "/ravex/viagemfaturada"},
        {kApiRavex, "localizarEntrega", "/ravex/viagemfaturada/:id_viagem_monitoramento/entrega/:id_integracao_ravex_pedido"},
        {kApiRavex, "enviarEntregas", "/ravex/viagemfaturada/:id_viagem_monitoramento/entrega"},
        {kApiRavex, "enviarNotasFiscais",
         "/ravex/viagemfaturada/:id_viagem_monitoramento/entrega/:id_entrega_monitoramento/notafiscal"},
        {kApiRavex, "enviarItensNotasFiscais",
         "/ravex/viagemfaturada/:id_viagem_monitoramento/entrega/:id_entrega_monitoramento/notafiscal/"
         ":id_integracao_monitoramento_nota/item"},
        {kApiRavex, "cancelarViagemFaturada", "/ravex/viagemfaturada/:id_viagem_monitoramento/cancelar"},
        {kApiTrafegus, "Authenticate", "/trafegus/login"},
        {kApiTrafegus, "BuscarVeiculo", "/trafegus/veiculo/"},
        {kApiTrafegus, "EnviarVeiculo", "/trafegus/veiculo"},
        {kApiTrafegus, "BuscarMotorista", "/trafegus/motorista/"},
        {kApiTrafegus, "EnviarMotorista", "/trafegus/motorista"},
        {kApiTrafegus, "BuscarAjudante", "/trafegus/ajudante/"},
        {kApiTrafegus, "EnviarAjudante", "/trafegus/ajudante"},
        {kApiTrafegus, "BuscarTransportador", "/trafegus/transportador/"},
        {kApiTrafegus, "EnviarTransportador", "/trafegus/transportador"},
        {kApiTrafegus, "InserirViagem", "/trafegus/viagem"},
        {kApiTrafegus, "AtualizarViagem", "/trafegus/viagem/:id_viagem/status"},
        {kApiTrafegus, "CancelarViagem", "/trafegus/viagem/:id_viagem/status"},
        {kApiApisul, "SMP", "/ApisulLog.Integracao.SMP.svc"},
        {kApiPathfind, "Authenticate", "/pathfind/token"},
        {kApiPathfind, "confirmarCarregamento", "/pathfind/carregamento"},
        {kApiPathfind, "consultarliberacaoViagem", "/pathfind/rotas/:idRoute/liberacao"},
        {kApiPathfind, "liberarViagem", "/pathfind/rotas/:idRoute/liberar"},
        {kApiPathfind, "consultaliberacaoViagem", "/pathfind/rotas/:idRoute/situacao"},
        {kApiPathfind, "reverterliberacaoViagem", "/pathfind/rotas/:idRoute/reverter"},
    };
    QStringList linhas;
    // Numbers the resources 1, 2, 3 in the order of the table. The two texts go in through one arg
    // call, so a percent sign in the first would not be taken for a marker of the second.
    int id = 0;
    for (const Recurso& r : recursos)
        linhas << QString("(%1, %2, %3, %4)").arg(++id).arg(r.api).arg(literal(r.nome), literal(r.caminho));
    run(owner, "INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
               "stored_procedure) VALUES " + linhas.join(", "));
}

// The three companies with their layouts, the shared registers (vehicle per company, driver,
// carrier, products, a city) and the login role allowed on them.
void semeiaCadastros(QSqlDatabase owner, const QString& usuario) {
    // Runs before the load lists, whose rows name these companies, vehicles, products, driver and
    // carrier by number. Plates come from the company number: BEN1A21 for company 1, the same text
    // semeiaRomaneio writes as placa_veiculo. Each company has one layout letter and only its own
    // service's API column filled. Qt reads %10 as one marker, not as %1 followed by a zero.
    run(owner, QString(R"(
INSERT INTO kavro.config_kavro (codigo_pais_empresa) VALUES (1058);
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, endereco, numero, bairro, cidade, uf, cep)
  SELECT e, 'Frigorifico Bench ' || e || ' Ltda', 'Bench ' || e, '11.222.333/000' || e || '-0' || e, 'Rua das Palmeiras',
         '100', 'Distrito Industrial', 'Joinville', 'SC', '89219-500'
    FROM generate_series(1, 4) e;
INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) SELECT %1, e FROM generate_series(1, 4) e;
INSERT INTO kavro_ven.parametros (codigo_empresa, frete_padrao, layout_integracao, id_api_ravex, id_empresa_ravex,
                                  id_embarcador_ravex, id_api_carga_trafegus, codigo_pgr_padrao, id_api_apisul,
                                  cnpj_embarcador_apisullog)
  VALUES (%2, 'C', 'X', %5, '3104', '877', NULL, NULL, NULL, NULL),
         (%3, 'C', 'T', NULL, NULL, NULL, %6, '12', NULL, NULL),
         (%4, 'C', 'A', NULL, NULL, NULL, NULL, NULL, %7, '11222333000303');
INSERT INTO kavro_ven.parametros (codigo_empresa, frete_padrao, layout_integracao, id_api_carga_pathfind)
  VALUES (%9, 'C', 'P', %10);
INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES (1, 1, 'Joinville', 'SC', 4209102);
INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES (1, 'Supermercado');
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade) VALUES (9001, '529.982.247-25', 'F'),
                                                                          (9002, '44.555.666/0001-70', 'J');
INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (901, 'Motorista Bench', 9001);
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, cgc)
  VALUES (1, 9002, 'Transportes Bench Ltda', '44.555.666/0001-70');
INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf, id_integracao_ravex)
  VALUES (1, 'Transportes Bench Ltda', '44.555.666/0001-70', '5501');
INSERT INTO kavro_fro.tipo_frota (codigo_tipo, descricao) VALUES (1, 'CAMINHAO TRUCK');
INSERT INTO kavro_ven.tipo_operacao_transp (id_tipo_operacao_transp, codigo_integracao_apisullog) VALUES (1, 5);
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, uf_placa, capacidade_carga,
                                   codigo_proprietario, codigo_tipo, tipo_rodado, rastreador, id_fabricante,
                                   id_tipo_comunicacao, id_integracao_ravex)
  SELECT e, 'A', 'BEN' || e || 'A2' || e, 'SC', 12000, 1, 1, '03', '77889' || e, 3, 2, '660' || e
    FROM generate_series(1, 4) e;
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, peso_bruto, peso_liquido,
                               codigo_unidade_medida, preco_venda, id_integracao_ravex)
  SELECT p, 'PB' || lpad(p::text, 5, '0'), 'Corte bench ' || p, 0, 1.25, 1.2, CASE WHEN p % 2 = 0 THEN 'KG' ELSE 'CX' END,
         10.5, (7700 + p)::text
    FROM generate_series(1, %8) p;
)")
                   .arg(literal(usuario))
                   .arg(kEmpresaRavex)
                   .arg(kEmpresaTrafegus)
                   .arg(kEmpresaApisul)
                   .arg(kApiRavex)
                   .arg(kApiTrafegus)
                   .arg(kApiApisul)
                   .arg(kItensPorNota)
                   .arg(kEmpresaPathfind)
                   .arg(kApiPathfind));
}

// One invoiced load list on the company's vehicle, with the driver and the carrier: per order a
// customer of its own (Ravex reference point, city, coordinates), the outgoing invoice, the
// electronic invoice with its items and an active bill of lading; one order in four goes to
// another state.
void semeiaRomaneio(QSqlDatabase owner, const Romaneio& r) {
    // n runs from 1 to the number of orders and the rows of one order share the key base + n:
    // order, customer, invoice and bill 10001 in the first list, with 890001 as that customer's
    // Ravex id. One order in four means 5 of 20 and 50 of 200. The vehicle code is the company
    // number. status_monitoramento starts at 0, which the checks after a failed send expect to
    // find again.
    run(owner, QString(R"(
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, horario_saida, codigo_veiculo,
                                placa_veiculo, placa_carreta, sequencial_transportadora, codigo_motorista, situacao,
                                transbordo_carga, km_final, polyline_roteirizador, observacoes, id_tipo_operacao_transp,
                                status_monitoramento)
  VALUES (%1, %2, date_trunc('day', kavro.sysdate()), date_trunc('day', kavro.sysdate()),
          date_trunc('day', kavro.sysdate()) + interval '6 hours', %2, 'BEN%2A2%2', 'CAR%2B3%2', 1, 901, 'F', 0, 350,
          'hbmnCzi`hHrA{@', 'Carga refrigerada', 1, 0);
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, situacao, endereco, numero,
                               bairro, cidade, uf, cep, codigo_cidade, latitude, longitude, sequencial_tipo_cliente,
                               id_integracao_ravex)
  SELECT %3 + n, 'Mercado Bench ' || n || ' Ltda', 'Mercado ' || n, lpad((%3 + n)::text, 14, '0'), 'J', 'A',
         'Rua XV de Novembro', n::text, 'Centro', CASE WHEN n % 4 = 0 THEN 'Curitiba' ELSE 'Joinville' END,
         CASE WHEN n % 4 = 0 THEN 'PR' ELSE 'SC' END, '89201-600', 1, '-26.30' || n % 10, '-48.84' || n % 10, 1,
         (880000 + %3 + n)::text
    FROM generate_series(1, %4) n;
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente, valor, sequencial_romaneio, ordem_carregamento)
  SELECT %3 + n, %2, n, 1, 'F', date_trunc('day', kavro.sysdate()), date_trunc('day', kavro.sysdate()) + interval '1 day',
         %3 + n, 1234.56, %1, n
    FROM generate_series(1, %4) n;
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, situacao, numero_documento, serie, peso_bruto, peso_liquido,
                                   valor_total, quantidade_volumes)
  SELECT %3 + n, 'A', %3 + n, '1', 125.5, 120, 1234.56, %5 FROM generate_series(1, %4) n;
INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, sequencial_romaneio, sequencial_pedido, id_nota_fiscal,
                                  peso_bruto, peso_liquido, valor_total, quantidade_volumes, uf, uf_dest)
  SELECT %3 + n, %1, %3 + n, %3 + n, 125.5, 120, 1234.56, %5, 'SC', CASE WHEN n % 4 = 0 THEN 'PR' ELSE 'SC' END
    FROM generate_series(1, %4) n;
INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, descricao, unidade_medida, valor_unitario,
                                 quantidade, quantidade_volumes)
  SELECT (%3 + n) * 100 + i, %3 + n, 'PB' || lpad(i::text, 5, '0'), 'Corte bench ' || i,
         CASE WHEN i % 2 = 0 THEN 'KG' ELSE 'CX' END, 12.35, 10, 1
    FROM generate_series(1, %4) n, generate_series(1, %5) i;
INSERT INTO kavro_fis.cte (id_cte, situacao, numero_documento, data_emissao, valor_total_carga,
                           valor_prestacao_servico_total)
  SELECT %3 + n, 'A', 70000 + %3 + n, date_trunc('day', kavro.sysdate()), 1234.56, 85.4 FROM generate_series(1, %4) n;
INSERT INTO kavro_fis.cte_viagem (id_cte_viagem, id_cte) SELECT %3 + n, %3 + n FROM generate_series(1, %4) n;
INSERT INTO kavro_fis.cte_viagem_pedido (id_cte_viagem, sequencial_nota_saida)
  SELECT %3 + n, %3 + n FROM generate_series(1, %4) n;
)")
                   .arg(r.numero)
                   .arg(r.empresa)
                   .arg(r.base)
                   .arg(r.pedidos)
                   .arg(kItensPorNota));
}

// ---------------------------------------------------------------------------------------------
// The stages.

int contagem(const QString& sql, const Romaneio& r) {
    // The statement must use :romaneio, the one value bound here. For a query on the load list
    // itself the count serves as a yes or no, 1 or 0.
    return Query::scalar(sql, {{"romaneio", r.numero}}).toInt();
}

// Holds the database, the fakes and the silent dialogs for the whole run and gives one method per
// service flow. A flow runs its stages through etapa, checks the database and the fakes between
// them and, apart from Pathfind, ends with the baseline, because repeated requests change what the
// fakes hold. The stages of a flow build on one another, so their order is fixed; the flows use
// load lists of their own.
class Rodada {
public:
    Rodada() : m_banco("bench_viagens", kRavexGrande.pedidos) {
        // The server's address is read before anything is seeded, as the seeded APIs hold it.
        // Companies and registers come next, then the load lists that refer to them, and the
        // warm-up last, since it opens a seeded load list.
        m_servicos.instala(m_servidor);
        const QString url = QString::fromStdString(m_servidor.base());
        // The risk-management service's host and the installation's Trafegus code: settings.
        qputenv("KAVRO_APISUL_URL", url.toUtf8());
        qputenv("KAVRO_TRAFEGUS_APP", kCodigoAplicacaoTrafegus);
        semeiaConfiguracao(m_banco.owner(), url);
        semeiaCadastros(m_banco.owner(), kavro::bench::env("KAVRO_PGUSER"));
        for (const Romaneio& r : {kRavexPequeno, kRavexGrande, kTrafegus, kApisul, kPathfind})
            semeiaRomaneio(m_banco.owner(), r);
        // Pathfind's load list: its orders on one planned route, a point each.
        run(m_banco.owner(), QString("UPDATE kavro_ven.pedido SET rota_monitoramento_id = 'RT-BENCH', "
                                     "rota_monitoramento_poi = 'P' || numero_pedido WHERE sequencial_romaneio = %1")
                                 .arg(kPathfind.numero));
        // Refreshes the planner's statistics after the bulk inserts; without it the first stages
        // could run on plans made from row estimates that predate the data.
        run(m_banco.owner(), "ANALYZE");
        aquece();
    }

    // Sends, sends again and cancels, in that order: the second stage needs the ids the first one
    // stored, and the third needs the trip. Called once for each size, it gives the same three
    // stages in the same places.
    std::vector<Etapa> ravex(const Romaneio& r) {
        const int itens = r.pedidos * kItensPorNota;
        std::vector<Etapa> etapas;
        // Taken per call because the fake's count runs on: after the small trip's 200 items and
        // their 200 repeats, the large trip starts from 400, not from 0.
        const std::size_t itensAntes = m_servicos.itensRavex();
        etapas.push_back(etapa("1 envio", r, &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick));
        confere(contagem("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :romaneio "
                         "AND id_viagem_monitoramento IS NOT NULL", r) == 1, "the trip's id stored");
        confere(contagem("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_romaneio = :romaneio "
                         "AND id_entrega_monitoramento IS NOT NULL", r) == r.pedidos, "every delivery's id stored");
        confere(contagem(sqlNotas("n.id_integracao_monitoramento IS NOT NULL"), r) == r.pedidos,
                "every invoice's id stored");
        confere(contagem(sqlItens("i.id_integracao_monitoramento IS NOT NULL"), r) == itens, "every item's id stored");
        // Equality catches a double post as well as a missing one, which the count of stored ids
        // alone would not show.
        confere(m_servicos.itensRavex() - itensAntes == static_cast<std::size_t>(itens), "every item posted once");

        etapas.push_back(etapa("2 reenvio integrado", r, &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick));
        // Measured from the same starting count as the first send, so an unchanged total means
        // that the second one added no item.
        confere(m_servicos.itensRavex() - itensAntes == static_cast<std::size_t>(itens), "the second send posts no item");
        // Broader than the item count: a POST or PUT other than the token's would show here. It
        // has to run before the next stage, which moves m_inicioEtapa.
        confere(enviosDesde(m_inicioEtapa) == 0, "the second send posts nothing");

        etapas.push_back(etapa("3 cancelamento", r, &TF_IntegracaoMonitoramentoViagens::btnCancelaClick));
        confere(contagem("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :romaneio "
                         "AND id_viagem_monitoramento IS NULL", r) == 1, "the trip's id cleared");
        confere(contagem("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_romaneio = :romaneio "
                         "AND id_entrega_monitoramento IS NOT NULL", r) == 0, "every delivery's id cleared");
        confere(contagem(sqlItens("i.id_integracao_monitoramento IS NOT NULL"), r) == 0, "every item's id cleared");
        // Last, because repeating the first stage posts its items again and creates another trip
        // in the fake, which would upset the checks above.
        kavro::bench::medeLinhasDeBase(m_servidor, etapas);
        return etapas;
    }

    std::vector<Etapa> trafegus() {
        const Romaneio& r = kTrafegus;
        std::vector<Etapa> etapas;
        // The failed send goes first, while the load list is untouched: status 0 and no id are
        // both the condition checked afterwards and the state the real send starts from.
        etapas.push_back(falhaGrande(r, "status_monitoramento = 0 AND id_viagem_trafegus IS NULL"));
        etapas.push_back(etapa("1 envio", r, &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick));
        confere(contagem("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :romaneio "
                         "AND status_monitoramento = 2 AND id_viagem_trafegus IS NOT NULL", r) == 1,
                "the trip created and started");
        // The origin, every delivery place and the destination.
        confere(m_servicos.locaisUltimaViagemTrafegus() == static_cast<std::size_t>(r.pedidos) + 2,
                "every place in the trip document");
        etapas.push_back(etapa("2 cancelamento", r, &TF_IntegracaoMonitoramentoViagens::btnCancelaClick));
        confere(contagem("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :romaneio "
                         "AND status_monitoramento = 3", r) == 1, "the trip cancelled");
        kavro::bench::medeLinhasDeBase(m_servidor, etapas);
        return etapas;
    }

    std::vector<Etapa> apisul() {
        const Romaneio& r = kApisul;
        std::vector<Etapa> etapas;
        etapas.push_back(falhaGrande(r, "status_monitoramento = 0 AND id_integracao_apisul IS NULL"));
        etapas.push_back(etapa("1 envio", r, &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick));
        // The stored id ends with the year the fake puts in its answer, a fixed 2026, so the check
        // does not depend on the clock.
        confere(contagem("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :romaneio "
                         "AND status_monitoramento = 7 AND id_integracao_apisul LIKE '%/2026'", r) == 1,
                "the SMP stored");
        // The company's stop and one per customer.
        confere(m_servicos.pontosUltimaSmp() == static_cast<std::size_t>(r.pedidos) + 1, "every stop in the SMP");
        etapas.push_back(etapa("2 cancelamento", r, &TF_IntegracaoMonitoramentoViagens::btnCancelaClick));
        // The cancelled load list is back at status 0 without an id, as before the send, whereas
        // the Trafegus cancellation leaves it at status 3.
        confere(contagem("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :romaneio "
                         "AND status_monitoramento = 0 AND id_integracao_apisul IS NULL", r) == 1,
                "the SMP cancelled");
        kavro::bench::medeLinhasDeBase(m_servidor, etapas);
        return etapas;
    }

    // "Envia" answered by a failure of almost 16 MB: the action ends, the load list stays as it
    // was (`intacto`), and a pending row keeps the reply's start (the SOAP reader, whose own
    // limit is lower, keeps its error text instead).
    Etapa falhaGrande(const Romaneio& r, const QString& intacto) {
        // Counts the pending rows of the whole log, not of this load list, so only the difference
        // across the stage says anything.
        const auto pendentes = [] {
            return Query::scalar("SELECT count(*) FROM kavro_mat.integracao_log WHERE resolve_integracao = 1").toInt();
        };
        const int antes = pendentes();
        // On for this one stage. The last argument of etapa lets the screen report its error; an
        // exception out of the button's handler would still end the flow.
        m_servicos.falhaGrande(true);
        Etapa e = etapa("0 falha com resposta de 16 MB", r, &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick, true);
        m_servicos.falhaGrande(false);
        confere(contagem("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :romaneio AND " + intacto,
                         r) == 1,
                "nothing stored by the failed send");
        // More than before, not exactly one more, which leaves open how many requests of one press
        // fail and are logged.
        confere(pendentes() > antes, "the failed send left its pending row");
        return e;
    }

    // Pathfind: only the failed send (no fake of its trip calls here).
    std::vector<Etapa> pathfind() {
        // One stage and no repeat, so its baseline keeps the default value.
        return {falhaGrande(kPathfind, "status_monitoramento = 0")};
    }

    // The end of the last stage's screen log, for a check that failed.
    const QString& ultimasLinhas() const { return m_ultimasLinhas; }

private:
    // A screen opened, asking the fake one thing, and closed once before any stage, so that the
    // first stage does not also pay for what the process sets up once (widgets, fonts, the
    // network stack, the database's first plans).
    void aquece() {
        // The silent dialogs must be in place for as long as the screen lives, so the inner block
        // closes the screen before they are released.
        kavro::platform::setDialogs(&m_dialogos);
        {
            TF_IntegracaoMonitoramentoViagens tela;
            tela.vCodigoEmpresa = kRavexPequeno.empresa;
            // The screen keeps the load list's number as a double; whole numbers of this size
            // convert exactly.
            tela.vSequencialRomaneio = static_cast<double>(kRavexPequeno.numero);
            tela.FormShow();
            kavro::platform::HttpRequest pedido;
            pedido.url = QUrl(QString::fromStdString(m_servidor.base() + "/aquecimento"));
            // Servicos has no answer for this path, and the result is left aside, since making the
            // request is what counts. It is sent before a MarcaDoFalso exists, so it falls in no
            // stage's figures.
            tela.restClient().send(pedido);
        }
        kavro::platform::setDialogs(nullptr);
    }

    // Reaches the invoices through nota_saida, which ties them to the load list; the seed gives
    // each invoice one nota_saida row, so the join counts nothing twice. condicao is pasted into
    // the statement, so it must be fixed SQL, with n as the invoice's alias here and i as the
    // item's in sqlItens.
    static QString sqlNotas(const QString& condicao) {
        return "SELECT count(*) FROM kavro_nfe.nota_fiscal n JOIN kavro_mat.nota_saida s ON s.id_nota_fiscal = "
               "n.id_nota_fiscal WHERE s.sequencial_romaneio = :romaneio AND " + condicao;
    }
    static QString sqlItens(const QString& condicao) {
        return "SELECT count(*) FROM kavro_nfe.item_nota i JOIN kavro_mat.nota_saida s ON s.id_nota_fiscal = "
               "i.id_nota_fiscal WHERE s.sequencial_romaneio = :romaneio AND " + condicao;
    }

    // Requests other than look-ups and the token since `inicio`.
    std::size_t enviosDesde(std::size_t inicio) const {
        // The token request is a POST that sends no trip data, so it is left out by its path; GETs
        // are the look-ups. If nothing arrived after inicio, the loop does not run and the answer
        // is 0.
        const auto recebidas = m_servidor.recebidas();
        std::size_t n = 0;
        for (std::size_t i = inicio; i < recebidas.size(); ++i)
            if (recebidas[i].metodo != "GET" && recebidas[i].caminhoDecodificado != "/ravex/token") ++n;
        return n;
    }

    // One button pressed on a screen of its own for the load list; a red line ends the stage.
    // `falhaEsperada`: the stage's action fails by design (its screen may report it).
    Etapa etapa(const QString& nome, const Romaneio& r, void (TF_IntegracaoMonitoramentoViagens::*botao)(),
                bool falhaEsperada = false) {
        kavro::platform::setDialogs(&m_dialogos);
        // The log's position and the connection count are noted before the screen opens, so
        // requests made on opening belong to the stage; registra reads the log right after the
        // measurement, before the checks can throw.
        m_inicioEtapa = m_servidor.recebidas().size();
        const kavro::bench::MarcaDoFalso antes(m_servidor);
        Etapa e;
        e.nome = nome;
        QString falha;
        // The screen is created, used and destroyed inside the measured function, so its opening
        // and closing count in the time and memory, as does copying the end of its log.
        e.medida = kavro::bench::mede([&] {
            auto tela = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
            tela->vCodigoEmpresa = r.empresa;
            tela->vSequencialRomaneio = static_cast<double>(r.numero);
            tela->FormShow();
            (tela.get()->*botao)();
            // Saved while the screen still exists, as its log is gone once it closes. An error is
            // only noted here and judged after the measurement.
            m_ultimasLinhas = tela->memoRetorno->toPlainText().right(1200);
            if (tela->vErro) falha = m_ultimasLinhas;
        });
        antes.registra(e);
        kavro::platform::setDialogs(nullptr);
        confere(falhaEsperada || falha.isEmpty(), nome + ": the screen reported a failure:\n" + falha);
        // Holds for an expected failure too: the screen may report it in its log, but not through
        // a dialog.
        confere(m_dialogos.messages.isEmpty(), nome + ": " + m_dialogos.messages.join(" | "));
        return e;
    }

    kavro::bench::BancoDeBench m_banco;
    Servicos m_servicos;  // outlives the server that calls it
    ServidorFalso m_servidor;
    kavro::bench::SilentDialogs m_dialogos;
    // Index in the fake's log where the latest stage began; etapa moves it, and ravex passes it to
    // enviosDesde.
    std::size_t m_inicioEtapa = 0;
    QString m_ultimasLinhas;
};

// Each stage's requests, seconds and peak growth at 200 deliveries over 20. A peak growth under
// 0.1 MiB at 20 is within the noise of the resident size: its ratio would mean nothing ("-").
void imprimeRazoes(const std::vector<Etapa>& pequenas, const std::vector<Etapa>& grandes) {
    // A base of 0, or one no greater than minimo, gives "-" and avoids the division. 2,000 over
    // 200 gives 10.00; a growth of 1.5 MiB over 0.08 gives "-" under the 0.1 limit.
    const auto razao = [](double grande, double pequeno, double minimo = 0) {
        return pequeno > minimo ? QString::number(grande / pequeno, 'f', 2) : QString("-");
    };
    std::printf("\nratio 200 / 20 deliveries\n");
    std::printf("  %-26s %10s %10s %16s\n", "stage", "requests", "seconds", "peak growth");
    // Stages are paired by position, which holds because both vectors come from Rodada::ravex.
    // With ten times the deliveries, a cost that grows in step with them shows a ratio near 10;
    // one well above that points to a cost that grows faster.
    for (std::size_t i = 0; i < pequenas.size() && i < grandes.size(); ++i) {
        const Etapa& p = pequenas[i];
        const Etapa& g = grandes[i];
        std::printf("  %-26s %10s %10s %16s\n", qPrintable(g.nome),
                    qPrintable(razao(double(g.requisicoes), double(p.requisicoes))),
                    qPrintable(razao(g.medida.segundos, p.medida.segundos)),
                    qPrintable(razao(g.medida.acrescimoMiB, p.medida.acrescimoMiB, 0.1)));
    }
}

// Runs one flow's stages; a flow that fails is reported and the others still run.
bool secao(const QString& nome, const QString& ultimasLinhas, const std::function<void()>& corpo) {
    // ultimasLinhas refers to Rodada's own string, bound before corpo runs but read in the catch,
    // so it shows what the flow's stages left there. Taken by value it would show the state before
    // the flow.
    try {
        corpo();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\n%s: failed: %s\nthe screen's last lines:\n%s\n", qPrintable(nome), e.what(),
                     qPrintable(ultimasLinhas));
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, which is when Qt picks its platform plugin. A value
    // already in the environment is kept, so the screens can be shown on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kavro::bench::executaBench([] {
        // Built inside the function given to executaBench, so that a failure while the database is
        // seeded is thrown to it too, and destroyed before the QApplication its screens need.
        Rodada rodada;
        bool tudo = true;
        // &= evaluates its right side even when tudo is already false, so the later flows still
        // run; && would skip them after the first failure.
        tudo &= secao("Ravex billed trip", rodada.ultimasLinhas(), [&] {
            // The small trip's table is printed before the large one starts, so it is not lost if
            // the large one fails; the ratios need both.
            const std::vector<Etapa> pequenas = rodada.ravex(kRavexPequeno);
            kavro::bench::imprimeEtapasComRequisicoes(
                QString("Ravex billed trip of %1 deliveries, %2 invoice items").arg(kRavexPequeno.pedidos)
                    .arg(kRavexPequeno.pedidos * kItensPorNota), pequenas);
            const std::vector<Etapa> grandes = rodada.ravex(kRavexGrande);
            // The English locale writes the item count as 2,000, whatever the machine's own
            // locale.
            kavro::bench::imprimeEtapasComRequisicoes(
                QString("Ravex billed trip of %1 deliveries, %2 invoice items").arg(kRavexGrande.pedidos)
                    .arg(QLocale(QLocale::English).toString(kRavexGrande.pedidos * kItensPorNota)), grandes);
            imprimeRazoes(pequenas, grandes);
        });
        tudo &= secao("Trafegus trip", rodada.ultimasLinhas(), [&] {
            kavro::bench::imprimeEtapasComRequisicoes(
                QString("Trafegus trip of %1 delivery places").arg(kTrafegus.pedidos), rodada.trafegus());
        });
        tudo &= secao("ApisulLog SMP", rodada.ultimasLinhas(), [&] {
            kavro::bench::imprimeEtapasComRequisicoes(QString("ApisulLog SMP of %1 stops").arg(kApisul.pedidos),
                                                      rodada.apisul());
        });
        tudo &= secao("Pathfind trip", rodada.ultimasLinhas(), [&] {
            kavro::bench::imprimeEtapasComRequisicoes(
                QString("Pathfind trip of %1 orders, failed send").arg(kPathfind.pedidos), rodada.pathfind());
        });
        // Thrown after the last flow, so one failure still fails the whole run once the others
        // have printed their tables.
        if (!tudo) throw std::runtime_error("some flows failed (see above)");
    });
}
