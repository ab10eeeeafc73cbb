/*
 * Answers one SOAP operation with a fixed text loaded beforehand, placed escaped inside the result
 * element. A request is checked in turn for path, method, action header and body; a foreign path
 * is declined, and any later mismatch becomes a SOAP fault. The object does not change after
 * construction, so every accepted request gets the same routes.
 */
#include "simulator/SimuladorVisilog.h"
#include "simulator/TextoXml.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavro::simulator {

namespace {

// The quotes are part of the value compared, so an unquoted header gets a fault.
constexpr const char* kAcaoRotas = "\"http://tempuri.org/getRotasPer\"";
constexpr const char* kAbertura =
    R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" )"
    R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>)";
constexpr const char* kFechamento = "</soap:Body></soap:Envelope>";

// The text is escaped because it can carry the header value the caller sent.
RespostaRoteirizada falha(const std::string& texto) {
    RespostaRoteirizada r;
    r.status = 500;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = std::string(kAbertura) + "<soap:Fault><faultcode>soap:Client</faultcode><faultstring>" + escapaXml(texto) +
              "</faultstring><detail /></soap:Fault>" + kFechamento;
    return r;
}

}  // namespace

std::string leRotasVisilog(const std::string& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    // Only a file that cannot be opened throws here; an empty one gives an empty string.
    if (!entrada) throw std::runtime_error("não foi possível ler " + arquivo);
    std::ostringstream texto;
    texto << entrada.rdbuf();
    return texto.str();
}

SimuladorVisilog::SimuladorVisilog(std::string rotas) : m_rotas(std::move(rotas)) {}

// The JSON must be escaped to travel as element text: {"a":1} is written as {&quot;a&quot;:1}.
std::string SimuladorVisilog::envelopeRotas(const std::string& resultado) {
    return std::string(kAbertura) + R"(<getRotasPerResponse xmlns="http://tempuri.org/"><getRotasPerResult>)" +
           escapaXml(resultado) + "</getRotasPerResult></getRotasPerResponse>" + kFechamento;
}

std::optional<RespostaRoteirizada> SimuladorVisilog::atende(const RequisicaoRecebida& requisicao) const {
    if (requisicao.caminhoDecodificado != kCaminho) return std::nullopt;
    if (requisicao.metodo != "POST") return falha("Só POST é atendido neste endereço.");
    const auto acao = requisicao.cabecalhos.find("soapaction");
    const std::string valor = acao == requisicao.cabecalhos.end() ? std::string() : acao->second;
    if (valor != kAcaoRotas)
        return falha("Server did not recognize the value of HTTP Header SOAPAction: " + valor + ".");
    const std::string& corpo = requisicao.corpo;
    // A plain text search, not a parse: "<getRotasPer" has no closing bracket so that attributes
    // may follow, while "<SeacAut>" must appear exactly so.
    if (corpo.find("<getRotasPer") == std::string::npos || corpo.find("<SeacAut>") == std::string::npos)
        return falha("Server was unable to read request.");
    RespostaRoteirizada r;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = envelopeRotas(m_rotas);
    return r;
}

void SimuladorVisilog::instala(ServidorFalso& servidor) const {
    servidor.trata([this](const RequisicaoRecebida& requisicao) { return atende(requisicao); });
}

}  // namespace kavro::simulator
