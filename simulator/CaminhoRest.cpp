/*
 * Takes apart the HTTP requests the simulator receives. The path becomes decoded segments that can
 * be matched against a pattern, and the Authorization header yields a bearer token or a user and
 * password pair. Both kinds of credentials pass through the same scheme check, and malformed ones
 * give an empty optional. No state is kept between calls.
 */
#include "simulator/CaminhoRest.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace kavro::simulator {

namespace {

std::string minusculas(std::string texto) {
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) { return std::tolower(c); });
    return texto;
}

// The value after "<esquema> " of the Authorization header, when it uses that scheme.
std::optional<std::string> autorizacao(const RequisicaoRecebida& r, const std::string& esquema) {
    const std::string valor = cabecalho(r, "authorization");
    const std::string prefixo = esquema + " ";
    // `esquema` must come in lower case, since only the header's side is lowered. "Bearer abc"
    // gives "abc"; "Bearer " with nothing after it gives no value.
    if (valor.size() <= prefixo.size() || minusculas(valor.substr(0, prefixo.size())) != prefixo) return std::nullopt;
    return valor.substr(prefixo.size());
}

int valorBase64(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict base64 (padding required to a multiple of four); nothing when `texto` is not.
std::optional<std::string> decodificaBase64(const std::string& texto) {
    if (texto.empty() || texto.size() % 4 != 0) return std::nullopt;
    std::string saida;
    for (std::size_t i = 0; i < texto.size(); i += 4) {
        int v[4];
        int preenchimento = 0;
        for (int k = 0; k < 4; ++k) {
            const unsigned char c = static_cast<unsigned char>(texto[i + static_cast<std::size_t>(k)]);
            // Padding counts only in the last two places of the last group; once seen, any other
            // character is refused, as in "TW=E".
            if (c == '=' && i + 4 == texto.size() && k >= 2) {
                v[k] = 0;
                ++preenchimento;
                continue;
            }
            if (preenchimento > 0) return std::nullopt;
            v[k] = valorBase64(c);
            if (v[k] < 0) return std::nullopt;
        }
        // Four 6-bit values make 24 bits, and each "=" drops one output byte: "TWE=" is 19, 22, 4,
        // 0, giving 0x4D6100 and so "Ma".
        const unsigned bloco = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
        saida += static_cast<char>((bloco >> 16) & 0xff);
        if (preenchimento < 2) saida += static_cast<char>((bloco >> 8) & 0xff);
        if (preenchimento < 1) saida += static_cast<char>(bloco & 0xff);
    }
    return saida;
}

}  // namespace

std::vector<std::string> segmentosDoCaminho(const RequisicaoRecebida& requisicao) {
    // The undecoded path is preferred so that an escaped slash stays inside its segment:
    // "/a//b%2Fc?x=1" gives "a" and "b/c".
    const std::string& codificado = requisicao.caminho.empty() ? requisicao.caminhoDecodificado : requisicao.caminho;
    const std::string caminho = codificado.substr(0, codificado.find('?'));
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    while (inicio <= caminho.size()) {
        std::size_t fim = caminho.find('/', inicio);
        if (fim == std::string::npos) fim = caminho.size();
        // Empty pieces are skipped, and the false argument leaves "+" as it is.
        if (fim > inicio) partes.push_back(httplib::detail::decode_url(caminho.substr(inicio, fim - inicio), false));
        inicio = fim + 1;
    }
    return partes;
}

bool casaCaminho(const std::vector<std::string>& segmentos, std::initializer_list<const char*> padrao) {
    if (segmentos.size() != padrao.size()) return false;
    std::size_t i = 0;
    for (const char* p : padrao) {
        // "*" stands for exactly one segment, whatever its text.
        if (std::string(p) != "*" && segmentos[i] != p) return false;
        ++i;
    }
    return true;
}

std::optional<std::string> tokenPortador(const RequisicaoRecebida& requisicao) {
    return autorizacao(requisicao, "bearer");
}

std::optional<std::pair<std::string, std::string>> credenciaisBasicas(const RequisicaoRecebida& requisicao) {
    const auto codificado = autorizacao(requisicao, "basic");
    if (!codificado) return std::nullopt;
    const auto texto = decodificaBase64(*codificado);
    if (!texto) return std::nullopt;
    // Splits at the first colon, so the password may hold others: "user:x:y" gives "user" and
    // "x:y".
    const std::size_t separador = texto->find(':');
    if (separador == std::string::npos) return std::nullopt;
    return std::pair{texto->substr(0, separador), texto->substr(separador + 1)};
}

// An absent header and an empty one both give an empty string.
std::string cabecalho(const RequisicaoRecebida& requisicao, const std::string& nome) {
    auto it = requisicao.cabecalhos.find(nome);
    return it == requisicao.cabecalhos.end() ? std::string() : it->second;
}

std::string tokenAleatorio() {
    static const char hex[] = "0123456789abcdef";
    std::random_device aleatorio;
    std::string token;
    for (int i = 0; i < 40; ++i) token += hex[aleatorio() % 16];
    return token;
}

}  // namespace kavro::simulator
