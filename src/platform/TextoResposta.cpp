/*
 * Prepares text from outside for storage or display through independent functions that hold no
 * state. Each takes a text and returns a new one or an answer about it, so a caller may combine
 * them as needed; mensagemSemComando itself ends with limpaControles.
 */
#include "platform/TextoResposta.h"

#include <algorithm>

namespace kavro::platform {

namespace {

bool ehControle(char16_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

QString limpaControles(const QString& texto) {
    const auto controle = [](char16_t u) { return u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n'; };
    // Most texts have none: they are returned as they are, without a copy.
    const QChar* inicio = texto.constData();
    const QChar* fim = inicio + texto.size();
    const QChar* primeiro = std::find_if(inicio, fim, [&](QChar c) { return controle(c.unicode()); });
    if (primeiro == fim) return texto;
    QString resultado = texto;
    // Starts at the first control character found, since what precedes it needs no change;
    // replacing one unit by one unit keeps the length.
    for (qsizetype i = primeiro - inicio; i < resultado.size(); ++i)
        if (controle(resultado.at(i).unicode())) resultado[i] = QChar(0xFFFD);
    return resultado;
}

bool temControle(const QString& texto) {
    for (const QChar c : texto)
        if (ehControle(c.unicode())) return true;
    return false;
}

QString cortaTexto(const QString& texto, int limite) {
    qsizetype unidades = 0;
    int caracteres = 0;
    while (caracteres < limite && unidades < texto.size()) {
        // A surrogate without its partner counts as one character, so malformed text still
        // advances the loop.
        const bool par = texto.at(unidades).isHighSurrogate() && unidades + 1 < texto.size() &&
                         texto.at(unidades + 1).isLowSurrogate();
        unidades += par ? 2 : 1;
        ++caracteres;
    }
    // Reaching the end means nothing was cut: with limit 3, "abc" returns unchanged and "abcde"
    // becomes "abc [... mais 2 caracteres omitidos]".
    if (unidades >= texto.size()) return texto;
    const qsizetype omitidos = texto.size() - unidades;
    return texto.left(unidades) + QStringLiteral(" [... mais %1 caracteres omitidos]").arg(omitidos);
}

QString textoOuRespostaVazia(const QString& texto) {
    return texto.isEmpty() ? QStringLiteral("(resposta vazia)") : texto;
}

QString mensagemSemComando(const QString& mensagem) {
    QString texto = mensagem.section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const char* marca : {" at or near ", " at character ", "LINE ", " próximo a ", "LINHA "}) {
        const qsizetype onde = texto.indexOf(QLatin1String(marca));
        // A mark at position 0 is not cut, as that would leave an empty message.
        if (onde > 0) texto = texto.left(onde).trimmed();
    }
    return limpaControles(texto);
}

}  // namespace kavro::platform
