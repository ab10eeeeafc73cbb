/*
 * Turns the postal-code service's reply, already parsed into elements, into a list of addresses.
 * It separates replies that mean "no address", which give an empty list, from malformed ones,
 * which throw.
 */
#include "services/IJQZCep.h"

namespace kavro::services {

using platform::SoapElement;
using platform::SoapError;

namespace {

SoapError respostaInvalidaCep(const QString& motivo) {
    return SoapError(SoapError::Kind::Malformed, QStringLiteral("A resposta do serviço de CEP é inválida: ") + motivo);
}

}  // namespace

CepStructArray readCepStructArray(const SoapElement& response, const QString& operation) {
    if (response.name != operation + QStringLiteral("Response"))
        throw respostaInvalidaCep(QStringLiteral("não é a resposta de %1.").arg(operation));
    CepStructArray lista;
    // The operation's single result: the array (absent or nil: no address).
    if (response.children.isEmpty()) return lista;
    // The result is taken by position, so its element name plays no part.
    const SoapElement& retorno = response.children.first();
    if (retorno.nil) return lista;
    // Text without child elements is no array, whereas an empty or blank element passes as an
    // array of no items.
    if (retorno.children.isEmpty() && !retorno.text.trimmed().isEmpty())
        throw respostaInvalidaCep(QStringLiteral("o resultado não é uma lista de endereços."));
    lista.reserve(retorno.children.size());
    for (const SoapElement& item : retorno.children) {
        // Nil items are skipped, so the list can be shorter than the array received.
        if (item.nil) continue;
        if (item.children.isEmpty() && !item.text.trimmed().isEmpty())
            throw respostaInvalidaCep(QStringLiteral("um item do resultado não é um endereço."));
        CepStruct c;
        // The two codes are trimmed; the other fields keep their blanks as received.
        c.cod_munic = item.childText(QStringLiteral("cod_munic")).trimmed();
        c.cep = item.childText(QStringLiteral("cep")).trimmed();
        c.endereco = item.childText(QStringLiteral("endereco"));
        c.uf = item.childText(QStringLiteral("uf"));
        c.nome_munic = item.childText(QStringLiteral("nome_munic"));
        c.bairro = item.childText(QStringLiteral("bairro"));
        lista.append(c);
    }
    return lista;
}

}  // namespace kavro::services
