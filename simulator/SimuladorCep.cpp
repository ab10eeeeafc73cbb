/*
 * Answers postal-code lookups sent as SOAP requests from an address table held in memory.
 * leTabelaCep turns a tab-separated file into that table, which reaches the simulator through its
 * configuration. For each request, atende checks path, method, action, envelope and authentication
 * element in that order, picks addresses out of the table and has lista write them as an encoded
 * array; a failed check after the path becomes a fault from falha. Request fields are found by
 * text scanning in valorElemento. Handling a request only reads the configuration, so there is no
 * lock.
 */
#include "simulator/SimuladorCep.h"
#include "simulator/TextoXml.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavro::simulator {

namespace {

constexpr const char* kInterface = "urn:U_JQZ-IJQZCep";

// The text of the first element named `nome` (with or without a prefix) of a request, its
// character references and the predefined entities decoded. Enough for the requests the
// plug-in writes; the fake is no XML parser.
std::optional<std::string> valorElemento(const std::string& xml, const std::string& nome) {
    // Each pass takes one tag. A closing tag such as </cep> gives an empty name, because the slash
    // ends it at once, so it does not match; a mismatch skips the tag alone, so child elements are
    // still visited.
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string::npos) {
        size_t inicio = pos + 1;
        size_t fimNome = xml.find_first_of(" \t\r\n/>", inicio);
        if (fimNome == std::string::npos) return std::nullopt;
        std::string qualificado = xml.substr(inicio, fimNome - inicio);
        const size_t doisPontos = qualificado.find(':');
        const std::string local = doisPontos == std::string::npos ? qualificado : qualificado.substr(doisPontos + 1);
        const size_t fimTag = xml.find('>', fimNome);
        if (fimTag == std::string::npos) return std::nullopt;
        if (local != nome) {
            pos = fimTag;
            continue;
        }
        // A self-closed element is present but empty, which atende treats differently from a
        // missing one: <uf/> matches every state, while no uf at all is a fault.
        if (xml[fimTag - 1] == '/') return std::string();
        // The closing tag is searched with the prefix the opening one had, so <a:cep> ends at
        // </a:cep>.
        const size_t fecha = xml.find("</" + qualificado, fimTag);
        if (fecha == std::string::npos) return std::nullopt;
        const std::string bruto = xml.substr(fimTag + 1, fecha - fimTag - 1);
        std::string r;
        for (size_t i = 0; i < bruto.size(); ++i) {
            if (bruto[i] != '&') {
                r += bruto[i];
                continue;
            }
            const size_t pv = bruto.find(';', i);
            if (pv == std::string::npos) return std::nullopt;
            const std::string ent = bruto.substr(i + 1, pv - i - 1);
            if (ent == "amp") r += '&';
            else if (ent == "lt") r += '<';
            else if (ent == "gt") r += '>';
            else if (ent == "quot") r += '"';
            else if (ent == "apos") r += '\'';
            else if (!ent.empty() && ent[0] == '#') {
                // Hexadecimal when an x follows the #, decimal otherwise. "&#xE3;" gives 227,
                // which falls in the two-byte range below: 0xC0 | 3 and 0x80 | 0x23 make C3 A3,
                // the UTF-8 for "ã".
                const long c = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X') ? std::strtol(ent.c_str() + 2, nullptr, 16)
                                                                                 : std::strtol(ent.c_str() + 1, nullptr, 10);
                if (c < 0x80) r += static_cast<char>(c);
                else if (c < 0x800) {
                    r += static_cast<char>(0xC0 | (c >> 6));
                    r += static_cast<char>(0x80 | (c & 0x3F));
                } else {
                    r += static_cast<char>(0xE0 | (c >> 12));
                    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    r += static_cast<char>(0x80 | (c & 0x3F));
                }
            } else return std::nullopt;
            // Leaves i on the semicolon, so the loop's own increment moves to the character after
            // the entity.
            i = pv;
        }
        return r;
    }
    return std::nullopt;
}

// Upper case of ASCII and of the Latin-1 letters in UTF-8 ("ã" → "Ã"), for the searches.
std::string maiusculas(const std::string& texto) {
    std::string r = texto;
    for (size_t i = 0; i < r.size(); ++i) {
        const auto c = static_cast<unsigned char>(r[i]);
        if (c >= 'a' && c <= 'z') r[i] = static_cast<char>(c - 32);
        else if (c == 0xC3 && i + 1 < r.size()) {
            const auto d = static_cast<unsigned char>(r[i + 1]);
            // In UTF-8 these letters are C3 plus a second byte, and the capital lies 0x20 lower:
            // "ã" C3 A3 becomes C3 83. B7 is left alone because it is the division sign, and BF
            // ("ÿ") because its capital is outside this block.
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) r[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
    return r;
}

// An empty search text matches everything, so a caller can leave a criterion blank to not filter
// by it.
bool contem(const std::string& texto, const std::string& parte) {
    return parte.empty() || maiusculas(texto).find(maiusculas(parte)) != std::string::npos;
}

const char* kAbertura =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" )"
    R"(xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
    R"(xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/">)"
    R"(<SOAP-ENV:Body SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">)";
const char* kFechamento = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

RespostaRoteirizada falha(const std::string& texto) {
    RespostaRoteirizada r;
    r.status = 500;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = std::string(kAbertura) + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>" +
              escapaXml(texto) + "</faultstring></SOAP-ENV:Fault>" + kFechamento;
    return r;
}

// Writes the address fields as typed strings, in an order that differs from the struct's. Values
// are escaped here, so callers pass them raw.
std::string campos(const EnderecoCep& e) {
    std::string r;
    const std::pair<const char*, const std::string*> lista[] = {{"cod_munic", &e.codMunic}, {"cep", &e.cep},
                                                                 {"endereco", &e.endereco}, {"uf", &e.uf},
                                                                 {"nome_munic", &e.nomeMunic}, {"bairro", &e.bairro}};
    for (const auto& [nome, valor] : lista)
        r += std::string("<") + nome + " xsi:type=\"xsd:string\">" + escapaXml(*valor) + "</" + nome + ">";
    return r;
}

// Writes the reply in one of two array encodings. With references, the response holds just a
// pointer to #1, and the array and its structs go into `soltos`, which is appended after the
// response element but still inside the body.
RespostaRoteirizada lista(const std::string& operacao, const std::vector<const EnderecoCep*>& enderecos,
                          bool referencias) {
    std::string corpo = std::string(kAbertura) + "<NS1:" + operacao + "Response xmlns:NS1=\"" + kInterface +
                        "\" xmlns:NS2=\"urn:ActionWebService\">";
    const std::string tipo = "NS2:CepStruct[" + std::to_string(enderecos.size()) + "]";
    std::string soltos;
    if (referencias) {
        corpo += "<return href=\"#1\"/>";
        soltos += "<SOAP-ENC:Array id=\"1\" SOAP-ENC:arrayType=\"" + tipo + "\">";
        // Id 1 is the array, so address i gets id i + 2: two addresses are items #2 and #3. The
        // loop below must number the structs the same way or the references break.
        for (size_t i = 0; i < enderecos.size(); ++i) soltos += "<item href=\"#" + std::to_string(i + 2) + "\"/>";
        soltos += "</SOAP-ENC:Array>";
        // Each struct declares NS2 again, since the declaration on the response element does not
        // reach its siblings.
        for (size_t i = 0; i < enderecos.size(); ++i)
            soltos += "<NS2:CepStruct id=\"" + std::to_string(i + 2) + "\" xsi:type=\"NS2:CepStruct\" xmlns:NS2=\"urn:ActionWebService\">" +
                      campos(*enderecos[i]) + "</NS2:CepStruct>";
    } else {
        corpo += "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"" + tipo + "\">";
        for (const EnderecoCep* e : enderecos) corpo += "<item xsi:type=\"NS2:CepStruct\">" + campos(*e) + "</item>";
        corpo += "</return>";
    }
    corpo += "</NS1:" + operacao + "Response>" + soltos + kFechamento;
    RespostaRoteirizada r;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = std::move(corpo);
    return r;
}

}  // namespace

std::vector<EnderecoCep> leTabelaCep(const std::string& arquivo) {
    std::ifstream entrada(arquivo);
    if (!entrada) throw std::runtime_error("tabela de CEP não encontrada: " + arquivo);
    std::vector<EnderecoCep> r;
    std::string linha;
    int numero = 0;
    while (std::getline(entrada, linha)) {
        // Counts skipped lines too, so the number in the error message is the line's position in
        // the file.
        ++numero;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.empty() || linha[0] == '#') continue;
        std::vector<std::string> campos;
        std::stringstream s(linha);
        std::string campo;
        while (std::getline(s, campo, '\t')) campos.push_back(campo);
        // An empty field between tabs is kept, but getline yields nothing after a final tab, so a
        // line whose last field is empty counts five and is refused.
        if (campos.size() != 6) throw std::runtime_error("linha " + std::to_string(numero) + " da tabela de CEP sem seis campos");
        // Positional: the columns must stay in the declaration order of EnderecoCep.
        r.push_back({campos[0], campos[1], campos[2], campos[3], campos[4], campos[5]});
    }
    return r;
}

SimuladorCep::SimuladorCep(ConfiguracaoCep configuracao) : m_configuracao(std::move(configuracao)) {}

std::optional<RespostaRoteirizada> SimuladorCep::atende(const RequisicaoRecebida& requisicao) const {
    if (requisicao.caminhoDecodificado != kCaminho) return std::nullopt;
    if (requisicao.metodo != "POST") return falha("Use POST");
    const auto acao = requisicao.cabecalhos.find("soapaction");
    std::string operacao = acao == requisicao.cabecalhos.end() ? std::string() : acao->second;
    // The action may arrive in quotes, which are removed before comparing. The size test keeps a
    // lone quote from making size() - 2 wrap around.
    if (operacao.size() >= 2 && operacao.front() == '"' && operacao.back() == '"') operacao = operacao.substr(1, operacao.size() - 2);
    const std::string prefixo = std::string(kInterface) + "#";
    // rfind from position 0 is a "starts with" test. A missing header became an empty string above
    // and fails here.
    if (operacao.rfind(prefixo, 0) != 0) return falha("SOAPAction desconhecida");
    operacao = operacao.substr(prefixo.size());
    const std::string& xml = requisicao.corpo;
    if (xml.find("Envelope") == std::string::npos || xml.find(operacao) == std::string::npos)
        return falha("Requisição inválida");
    const auto hash = valorElemento(xml, "pHashAut");
    // The element must be present even when the configuration accepts any value.
    if (!hash || (!m_configuracao.hashAut.empty() && *hash != m_configuracao.hashAut))
        return falha("Chave de autenticação inválida");

    // Pointers into the configured table, valid because nothing changes it during the call and
    // lista copies the texts into the reply.
    std::vector<const EnderecoCep*> achados;
    if (operacao == "ConsultaCep") {
        const auto cep = valorElemento(xml, "cep");
        if (!cep) return falha("Parâmetro cep ausente");
        for (const EnderecoCep& e : m_configuracao.enderecos)
            if (e.cep == *cep) {
                // The first entry wins if the table repeats a postal code. With no match the list
                // stays empty and the reply is an array of size 0, not a fault.
                achados.push_back(&e);
                break;
            }
    } else if (operacao == "ConsultaEndereco") {
        const auto endereco = valorElemento(xml, "endereco");
        const auto bairro = valorElemento(xml, "bairro");
        const auto municipio = valorElemento(xml, "nome_munic");
        const auto uf = valorElemento(xml, "uf");
        const auto limite = valorElemento(xml, "limit");
        if (!endereco || !bairro || !municipio || !uf || !limite) return falha("Parâmetros ausentes");
        long maximo = 0;
        try {
            // stol reads a leading number and throws on text without one or out of range; both end
            // as a fault instead of leaving the handler.
            maximo = std::stol(*limite);
        } catch (const std::exception&) {
            return falha("Parâmetro limit inválido");
        }
        for (const EnderecoCep& e : m_configuracao.enderecos) {
            // Tested before adding: with a limit of 2, the loop stops at the entry after the
            // second match. Zero or a negative limit reads the whole table.
            if (maximo > 0 && static_cast<long>(achados.size()) >= maximo) break;
            if ((uf->empty() || maiusculas(e.uf) == maiusculas(*uf)) && contem(e.nomeMunic, *municipio) &&
                contem(e.endereco, *endereco) && contem(e.bairro, *bairro))
                achados.push_back(&e);
        }
    } else {
        return falha("Operação desconhecida: " + operacao);
    }
    return lista(operacao, achados, m_configuracao.usaReferencias);
}

void SimuladorCep::instala(ServidorFalso& servidor) const {
    servidor.trata([this](const RequisicaoRecebida& r) { return atende(r); });
}

}  // namespace kavro::simulator
