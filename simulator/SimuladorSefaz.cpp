/*
 * Answers taxpayer registry queries from a folder of ready XML files. A request is matched by
 * method and path ending, its CNPJ is reduced to digits, and those digits pick the file whose
 * bytes become the body. Rejections are built here as text and also go out with HTTP status 200,
 * so a client has to read cStat to tell the outcome. The only state is the folder name, and the
 * file is opened anew for each query.
 */
#include "simulator/SimuladorSefaz.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace kavro::simulator {

namespace {

std::string parametro(const RequisicaoRecebida& r, const std::string& nome) {
    const auto it = r.parametros.find(nome);
    return it == r.parametros.end() ? std::string() : it->second;
}

// Punctuation is dropped, so "12.345/6" gives "123456". The unsigned char matters: isdigit is
// undefined for negative values.
std::string soDigitos(const std::string& texto) {
    std::string d;
    for (unsigned char c : texto)
        if (std::isdigit(c)) d += static_cast<char>(c);
    return d;
}

// Only letters make a state code: anything else is not echoed into the reply.
std::string ufSegura(const std::string& uf) {
    if (uf.size() != 2 || !std::isalpha(static_cast<unsigned char>(uf[0])) ||
        !std::isalpha(static_cast<unsigned char>(uf[1])))
        return "";
    return uf;
}

RespostaRoteirizada xml(const std::string& corpo) {
    RespostaRoteirizada r;
    r.status = 200;
    r.corpo = corpo;
    r.tipoConteudo = "application/xml; charset=utf-8";
    return r;
}

// The values are pasted in unescaped, so callers must pass only fixed text, digits or checked
// letters.
std::string rejeicao(const std::string& cStat, const std::string& motivo, const std::string& uf,
                     const std::string& cnpj) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsCad versao=\"2.00\"><infCons><verAplic>SIMULADOR"
           "</verAplic><cStat>" +
           cStat + "</cStat><xMotivo>" + motivo + "</xMotivo><UF>" + uf + "</UF><CNPJ>" + cnpj +
           "</CNPJ></infCons></retConsCad>";
}

bool terminaCom(const std::string& texto, const std::string& fim) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than `fim`.
    return texto.size() >= fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0;
}

}  // namespace

SimuladorSefaz::SimuladorSefaz(std::string pastaRespostas) : m_pasta(std::move(pastaRespostas)) {}

std::optional<RespostaRoteirizada> SimuladorSefaz::atende(const RequisicaoRecebida& r) const {
    if (r.metodo != "GET" || !terminaCom(r.caminhoDecodificado, kCaminho)) return std::nullopt;
    const std::string uf = ufSegura(parametro(r, "UF"));
    const std::string cnpj = soDigitos(parametro(r, "CNPJConsCad"));
    if (cnpj.size() != 14) return xml(rejeicao("215", "Rejeicao: Falha no schema XML", uf, ""));
    // The file name is made of the 14 digits only: nothing of the request reaches the path.
    std::ifstream arquivo(m_pasta + "/" + cnpj + ".xml", std::ios::binary);
    if (!arquivo)
        return xml(rejeicao("259", "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF", uf, cnpj));
    std::ostringstream conteudo;
    // An empty file gives an empty body, still with status 200.
    conteudo << arquivo.rdbuf();
    return xml(conteudo.str());
}

void SimuladorSefaz::instala(ServidorFalso& servidor) const {
    servidor.trata([this](const RequisicaoRecebida& r) { return atende(r); });
}

}  // namespace kavro::simulator
