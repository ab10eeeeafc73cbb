/*
 * Picks leaf values out of a SOAP request by scanning the text once, with no XML tree. The scan
 * jumps from "<" to "<", strips the prefix from each opening tag's name and, on a match, takes the
 * text up to the next "<". That text then goes through the entity decoder, which turns numeric
 * references into UTF-8 bytes. The functions keep no state between calls.
 */
#include "simulator/LeituraSoap.h"

#include <cstdint>

namespace kavro::simulator {

namespace {

// Appends `c` as one to four UTF-8 bytes. U+00E7 takes the second branch: 0xC0 | 3 gives 0xC3 and
// 0x80 | 0x27 gives 0xA7. The caller passes only code points up to 0x10FFFF, the most the
// four-byte form is used for here.
void acrescentaUtf8(std::string& saida, std::uint32_t c) {
    if (c < 0x80) {
        saida += static_cast<char>(c);
    } else if (c < 0x800) {
        saida += static_cast<char>(0xC0 | (c >> 6));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        saida += static_cast<char>(0xE0 | (c >> 12));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        saida += static_cast<char>(0xF0 | (c >> 18));
        saida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of "#123" or "#x7B"; 0 when it is not a valid one.
std::uint32_t referenciaNumerica(const std::string& nome) {
    if (nome.size() < 2 || nome[0] != '#') return 0;
    const bool hexa = nome[1] == 'x' || nome[1] == 'X';
    std::size_t i = hexa ? 2 : 1;
    if (i >= nome.size() || nome.size() - i > 8) return 0;
    std::uint32_t valor = 0;
    for (; i < nome.size(); ++i) {
        const char c = nome[i];
        std::uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
        else if (hexa && c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (hexa && c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
        else return 0;
        valor = valor * (hexa ? 16 : 10) + d;
        // Testing after each digit keeps `valor` small enough that the next multiplication by 16
        // fits in 32 bits. "#x7B" goes 7, then 7 * 16 + 11 = 123.
        if (valor > 0x10FFFF) return 0;
    }
    // Surrogate halves are not characters and have no UTF-8 form.
    if (valor >= 0xD800 && valor <= 0xDFFF) return 0;
    return valor;
}

std::string decodifica(const std::string& texto) {
    std::string saida;
    std::size_t i = 0;
    while (i < texto.size()) {
        if (texto[i] != '&') {
            saida += texto[i++];
            continue;
        }
        const std::size_t fim = texto.find(';', i);
        // The longest reference accepted, "&#x" with eight digits, has its ";" 11 places after the
        // "&", so one further off than 12 belongs to other text.
        if (fim == std::string::npos || fim - i > 12) {
            saida += texto[i++];
            continue;
        }
        const std::string nome = texto.substr(i + 1, fim - i - 1);
        if (nome == "lt") saida += '<';
        else if (nome == "gt") saida += '>';
        else if (nome == "amp") saida += '&';
        else if (nome == "quot") saida += '"';
        else if (nome == "apos") saida += '\'';
        else if (std::uint32_t c = referenciaNumerica(nome); c != 0) acrescentaUtf8(saida, c);
        else {
            // Only the "&" is copied, so what follows is read again: "&foo&lt;" becomes "&foo<".
            saida += texto[i++];
            continue;
        }
        i = fim + 1;
    }
    return saida;
}

bool fimDoNome(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

}  // namespace

std::vector<std::string> textosDosElementos(const std::string& xml, const std::string& nomeLocal) {
    std::vector<std::string> textos;
    std::size_t i = 0;
    while ((i = xml.find('<', i)) != std::string::npos) {
        const std::size_t inicioNome = i + 1;
        if (inicioNome >= xml.size()) break;
        const char primeiro = xml[inicioNome];
        if (primeiro == '/' || primeiro == '?' || primeiro == '!') {
            i = inicioNome;
            continue;
        }
        std::size_t fimNome = inicioNome;
        while (fimNome < xml.size() && !fimDoNome(xml[fimNome])) ++fimNome;
        std::string nome = xml.substr(inicioNome, fimNome - inicioNome);
        // The last colon ends the prefix, so "x:Placa" is compared as "Placa".
        if (const std::size_t doisPontos = nome.rfind(':'); doisPontos != std::string::npos) nome.erase(0, doisPontos + 1);
        const std::size_t fimTag = xml.find('>', fimNome);
        if (fimTag == std::string::npos) break;
        if (nome == nomeLocal) {
            if (xml[fimTag - 1] == '/') {
                textos.emplace_back();
            } else {
                // Any tag ends the text, be it the closing one or a child's; with no tag left, the
                // text runs to the end of `xml`.
                const std::size_t proximo = xml.find('<', fimTag + 1);
                textos.push_back(decodifica(xml.substr(fimTag + 1, (proximo == std::string::npos ? xml.size() : proximo) - fimTag - 1)));
            }
        }
        // Resumes after the opening tag rather than the closing one, so elements nested in a match
        // are found too.
        i = fimTag + 1;
    }
    return textos;
}

std::string textoDoElemento(const std::string& xml, const std::string& nomeLocal) {
    auto textos = textosDosElementos(xml, nomeLocal);
    return textos.empty() ? std::string() : textos.front();
}

}  // namespace kavro::simulator
