/*
 * Plays a SOAP service that registers, looks up and cancels SMPs, installed as the handler of a
 * ServidorFalso. A request passes checks on path, method, SOAPAction and token, is dispatched by
 * operation name, and gets an XML reply built from string pieces. Calls that cannot be dispatched
 * get a SOAP fault, while business refusals come back as status 200 with an error list and a false
 * transaction flag. The SMPs live in a map keyed by number and year, which together with the two
 * counters can be written to JSON and restored.
 */
#include "simulator/SimuladorApisul.h"

#include "simulator/CaminhoRest.h"
#include "simulator/LeituraSoap.h"
#include "simulator/TextoXml.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>

namespace kavro::simulator {

namespace {

// The SOAPAction of a call is this prefix followed by the operation's name.
constexpr const char* kAcao = "http://tempuri.org/ISMP/";

// The namespaces of the replies, as the service declares them on the result element.
constexpr const char* kDeclaracoes =
    R"( xmlns:a="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno")"
    R"( xmlns:b="http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno")"
    R"( xmlns:m="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo")"
    R"( xmlns:i="http://www.w3.org/2001/XMLSchema-instance")";

// `corpo` goes in as it stands, so callers escape any free text first.
RespostaRoteirizada envelope(int status, const std::string& corpo) {
    RespostaRoteirizada r;
    r.status = status;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = R"(<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" +
              corpo + "</s:Body></s:Envelope>";
    return r;
}

// SOAP 1.1 over HTTP sends faults with status 500. The text is escaped because it may repeat the
// action the client sent.
RespostaRoteirizada falha(const std::string& texto) {
    return envelope(500, "<s:Fault><faultcode>s:Client</faultcode><faultstring>" + escapaXml(texto) +
                             "</faultstring></s:Fault>");
}

// For "BuscaSMP" this nests a:BuscaSMPResult inside BuscaSMPResponse. The result element declares
// the prefixes a, b, m and i, so `conteudo` can use them without declaring them.
RespostaRoteirizada resultado(const std::string& operacao, const std::string& conteudo) {
    return envelope(200, "<" + operacao + R"(Response xmlns="http://tempuri.org/"><a:)" + operacao + "Result" +
                             kDeclaracoes + ">" + conteudo + "</a:" + operacao + "Result></" + operacao + "Response>");
}

// An empty `itens` still gives the list element, with nothing inside.
std::string mensagens(const char* lista, const std::vector<std::pair<int, std::string>>& itens) {
    std::string xml = std::string("<b:") + lista + ">";
    for (const auto& [codigo, texto] : itens)
        xml += "<b:RetornoMensagem><b:Codigo>" + std::to_string(codigo) + "</b:Codigo><b:Mensagem>" + escapaXml(texto) +
               "</b:Mensagem></b:RetornoMensagem>";
    return xml + "</b:" + lista + ">";
}

std::string transacao(bool ok) { return std::string("<b:TransacaoOk>") + (ok ? "true" : "false") + "</b:TransacaoOk>"; }

// At most nine digits, so a text that passes fits std::stoi's int: 999999999 is below 2147483647.
// "-12" passes; "", "-" and "+5" do not.
bool inteiro(const std::string& s) {
    const std::size_t inicio = (!s.empty() && s[0] == '-') ? 1 : 0;
    return s.size() > inicio && s.size() - inicio <= 9 &&
           std::all_of(s.begin() + static_cast<long>(inicio), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

ConfiguracaoApisul configuracaoApisulDemonstracao() {
    ConfiguracaoApisul c;
    c.placasRecusadas = {{"APL7D93", "Veículo APL7D93 com checklist de gerenciamento de risco vencido"}};
    return c;
}

SimuladorApisul::SimuladorApisul(ConfiguracaoApisul configuracao) : m_config(std::move(configuracao)) {}

// The handler keeps `this`, so the simulator must outlive the requests the server passes to it. It
// replaces any handler set before.
void SimuladorApisul::instala(ServidorFalso& servidor) {
    servidor.trata([this](const RequisicaoRecebida& r) { return atende(r); });
}

// A positive configured year wins over the clock, which lets a test fix the year. tm_year counts
// from 1900, so 125 means 2025.
int SimuladorApisul::ano() const {
    if (m_config.ano > 0) return m_config.ano;
    const std::time_t agora = std::time(nullptr);
    std::tm tm{};
    localtime_r(&agora, &tm);
    return tm.tm_year + 1900;
}

// Gives empty text for an unknown SMP, which no stored status equals.
std::string SimuladorApisul::statusDaSmp(int numero, int ano) const {
    std::lock_guard trava(m_mutex);
    auto it = m_smps.find({numero, ano});
    return it == m_smps.end() ? std::string() : it->second;
}

std::optional<RespostaRoteirizada> SimuladorApisul::atende(const RequisicaoRecebida& r) {
    // Passing on other paths lets the server try its queued replies.
    if (r.caminhoDecodificado != kCaminho) return std::nullopt;
    if (r.metodo != "POST") return falha("Só POST é atendido neste endereço.");
    std::string acao = cabecalho(r, "soapaction");
    // SOAP 1.1 clients send the action in quotes. The size test keeps a lone quote from counting
    // as both ends.
    if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"') acao = acao.substr(1, acao.size() - 2);
    const std::string prefixo = kAcao;
    const std::string operacao = acao.rfind(prefixo, 0) == 0 ? acao.substr(prefixo.size()) : std::string();
    // Header and body must agree: the body needs an element named after the operation in the
    // header.
    if (operacao.empty() || textosDosElementos(r.corpo, operacao).empty())
        return falha("The message with Action '" + acao + "' cannot be processed at the receiver.");
    // Only the token's form is checked, so any integer of up to nine digits will do. A missing
    // token reads as "" and is refused.
    if (!inteiro(textoDoElemento(r.corpo, "token"))) return falha("Token de acesso inválido.");
    // Requests refused above return before this call and leave the stored SMPs alone.
    return respondeEGrava([&] { return responde(operacao, r.corpo); });
}

RespostaRoteirizada SimuladorApisul::responde(const std::string& operacao, const std::string& corpo) {
    if (operacao == "InsereSMP") return insere(corpo);
    if (operacao == "BuscaSMP") return busca(corpo);
    if (operacao == "CancelaSMP") return cancela(corpo);
    return falha("Operação " + operacao + " não disponível no ambiente de demonstração.");
}

EstadoJson SimuladorApisul::escreveEstado() const {
    // A list of objects, because the map's key is a pair and JSON member names are text.
    EstadoJson smps = EstadoJson::array();
    for (const auto& [chave, status] : m_smps)
        smps.push_back(EstadoJson{{"numero", chave.first}, {"ano", chave.second}, {"status", status}});
    return EstadoJson{{"proximoNumero", m_proximoNumero}, {"proximoId", m_proximoId}, {"smps", smps}};
}

// Everything is read and checked in locals before a member changes: a missing or mistyped value
// throws and leaves the simulator as it was.
void SimuladorApisul::leEstado(const EstadoJson& estado) {
    const int proximoNumero = estado.at("proximoNumero").get<int>();
    const long long proximoId = estado.at("proximoId").get<long long>();
    if (proximoNumero < 1 || proximoId < 1) throw std::runtime_error("próximo número ou id inválido");
    const EstadoJson& lidas = estado.at("smps");
    if (!lidas.is_array()) throw std::runtime_error("smps não é uma lista");
    std::map<std::pair<int, int>, std::string> smps;
    for (const EstadoJson& smp : lidas) {
        std::string status = smp.at("status").get<std::string>();
        if (status != "Aprovada" && status != "Cancelada")
            throw std::runtime_error("SMP no status desconhecido \"" + status + "\"");
        // If a number and year appear twice, the later entry wins.
        smps[{smp.at("numero").get<int>(), smp.at("ano").get<int>()}] = std::move(status);
    }
    m_proximoNumero = proximoNumero;
    m_proximoId = proximoId;
    m_smps = std::move(smps);
}

// Gathers every error before answering, so one reply can carry several. A refused plate is looked
// for in each Placa of the request, and one that appears twice is reported twice.
RespostaRoteirizada SimuladorApisul::insere(const std::string& corpo) {
    std::vector<std::pair<int, std::string>> erros;
    for (const std::string& placa : textosDosElementos(corpo, "Placa"))
        if (auto recusa = m_config.placasRecusadas.find(placa); recusa != m_config.placasRecusadas.end())
            erros.emplace_back(312, recusa->second);
    if (textoDoElemento(corpo, "CNPJTransportadora").empty()) erros.emplace_back(101, "CNPJ da transportadora não informado");
    // The origin and one delivery make two points, so a request with a single point gets error
    // 140.
    if (textosDosElementos(corpo, "SMPPontoModeloIntegracao").size() < 2)
        erros.emplace_back(140, "A SMP precisa da origem e de ao menos uma entrega");
    // Refusals return before the counters move, so they use up no number or id.
    if (!erros.empty())
        return resultado("InsereSMP", mensagens("MensagensErro", erros) + transacao(false) +
                                          "<b:MensagensAviso/><b:MensagensSucesso/><a:AnoSMP>0</a:AnoSMP><a:IdSMP>0</a:IdSMP>"
                                          "<a:NumeroSMP>0</a:NumeroSMP>");
    // Numbering goes on across years. The year is read once, so the stored key and the reply
    // agree.
    const int numero = m_proximoNumero++;
    const int anoSmp = ano();
    const long long id = m_proximoId++;
    m_smps[{numero, anoSmp}] = "Aprovada";
    const std::string smp = std::to_string(numero) + "/" + std::to_string(anoSmp);
    std::vector<std::pair<int, std::string>> avisos;
    // A missing driver is only a warning: the SMP is already stored as approved.
    if (textosDosElementos(corpo, "MotoristaModeloIntegracao").empty()) avisos.emplace_back(21, "SMP sem motorista informado");
    return resultado("InsereSMP", "<b:MensagensErro/>" + transacao(true) + mensagens("MensagensAviso", avisos) +
                                      mensagens("MensagensSucesso", {{1, "SMP " + smp + " cadastrada e aprovada"}}) +
                                      "<a:AnoSMP>" + std::to_string(anoSmp) + "</a:AnoSMP><a:IdSMP>" + std::to_string(id) +
                                      "</a:IdSMP><a:NumeroSMP>" + std::to_string(numero) + "</a:NumeroSMP>");
}

RespostaRoteirizada SimuladorApisul::busca(const std::string& corpo) {
    const std::string numero = textoDoElemento(corpo, "NumeroSMP");
    const std::string anoSmp = textoDoElemento(corpo, "AnoSMP");
    // The digits are checked first because std::stoi throws on other text. Lookup is by value but
    // the reply repeats the text sent: "007" finds SMP 7 and is answered as "007".
    auto it = inteiro(numero) && inteiro(anoSmp) ? m_smps.find({std::stoi(numero), std::stoi(anoSmp)}) : m_smps.end();
    // The numbers may be any text here; mensagens escapes them.
    if (it == m_smps.end())
        return resultado("BuscaSMP", mensagens("MensagensErro", {{404, "SMP " + numero + "/" + anoSmp + " não encontrada"}}) +
                                         transacao(false) + R"(<a:SMP i:nil="true"/>)");
    return resultado("BuscaSMP", "<b:MensagensErro/>" + transacao(true) + "<a:SMP><m:AnoSMP>" + anoSmp +
                                     "</m:AnoSMP><m:NumeroSMP>" + numero + "</m:NumeroSMP><m:Status>" + it->second +
                                     "</m:Status></a:SMP>");
}

RespostaRoteirizada SimuladorApisul::cancela(const std::string& corpo) {
    const std::string numero = textoDoElemento(corpo, "NumeroSMP");
    const std::string anoSmp = textoDoElemento(corpo, "AnoSMP");
    auto it = inteiro(numero) && inteiro(anoSmp) ? m_smps.find({std::stoi(numero), std::stoi(anoSmp)}) : m_smps.end();
    if (it == m_smps.end())
        return resultado("CancelaSMP", mensagens("MensagensErro", {{404, "SMP " + numero + "/" + anoSmp + " não encontrada"}}) +
                                           transacao(false) + "<a:SMPCancelada>false</a:SMPCancelada>");
    // A second cancellation is an error, unlike a repeated lookup, and changes nothing.
    if (it->second == "Cancelada")
        return resultado("CancelaSMP", mensagens("MensagensErro", {{409, "SMP " + numero + "/" + anoSmp + " já cancelada"}}) +
                                           transacao(false) + "<a:SMPCancelada>false</a:SMPCancelada>");
    // The entry is kept with its new status, so later lookups find it as "Cancelada" rather than
    // missing.
    it->second = "Cancelada";
    return resultado("CancelaSMP", "<b:MensagensErro/>" + transacao(true) + "<a:SMPCancelada>true</a:SMPCancelada>");
}

}  // namespace kavro::simulator
