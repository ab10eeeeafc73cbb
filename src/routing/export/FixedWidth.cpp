/*
 * Fits texts and numbers into fixed-width fields. Text may be cut to its width, but a number that
 * is negative or too long is reported instead, since a cut would change its value. numeroParaCampo
 * does that check on views and gives the problem as a code; ajustaNumero turns the code into an
 * AppError, and formataNumero then pads the accepted number.
 */
#include "routing/export/FixedWidth.h"

#include "platform/Errors.h"

namespace kavro::routing {

namespace {
bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

// The result is a view into the caller's text, which must outlive it. A text of blanks alone gives
// an empty view.
QStringView trimmedField(QStringView valor) {
    qsizetype begin = 0, end = valor.size();
    while (begin < end && isBlankOrControl(valor.at(begin))) ++begin;
    while (end > begin && isBlankOrControl(valor.at(end - 1))) --end;
    return valor.sliced(begin, end - begin);
}

// Drops trailing characters that carry no value: zeros after the point, then the point itself.
QStringView withoutIdleDecimals(QStringView texto, int largura) {
    const qsizetype point = texto.indexOf(u'.');
    // Without a point every zero counts, so "1200" for width 3 stays whole and is later reported
    // as not fitting.
    if (point < 0) return texto;
    while (texto.size() > largura) {
        const bool lastIsPoint = texto.size() - 1 == point;
        if (lastIsPoint || texto.endsWith(u'0'))
            texto.chop(1);
        else
            break;
        // Stops once the point is gone, or integer zeros would follow: "100.0" for width 2 ends as
        // "100", not "10".
        if (lastIsPoint) break;
    }
    return texto;
}
}  // namespace

QString completaEsquerda(const QString& texto, int largura, const QString& preenchimento) {
    QString result = texto;
    // An empty fill would never lengthen the text, and the loop would not end.
    if (!preenchimento.isEmpty())
        while (result.size() < largura) result.prepend(preenchimento);
    return result.left(qMax(largura, 0));
}

QString completaDireita(const QString& texto, int largura, const QString& preenchimento) {
    QString result = texto;
    if (!preenchimento.isEmpty())
        while (result.size() < largura) result.append(preenchimento);
    // A fill of several characters can overshoot, so the cut comes last: "7" with "ab" for width 4
    // grows to "7abab" and gives "7aba".
    return result.left(qMax(largura, 0));
}

QString formataCampo(const QString& valor, QChar tipo, int largura, bool corta) {
    QString result;
    if (corta) {
        acrescentaCampo(result, valor, tipo, largura);
        return result;
    }
    // Without the cut, a text longer than the field stays whole; the width is then only a minimum.
    result = trimmedField(valor).toString();
    if (tipo == u'A')
        result = result.leftJustified(largura, u' ');
    else if (tipo == u'N')
        result = result.rightJustified(largura, u'0');
    return result;
}

void acrescentaCampo(QString& destino, QStringView valor, QChar tipo, int largura) {
    const QStringView texto = trimmedField(valor);
    const qsizetype largo = qMax(largura, 0);
    const qsizetype falta = largo - texto.size();
    // Also taken by an exact fit, where first() keeps the whole text.
    if (falta <= 0) {
        destino.append(texto.first(largo));
    } else if (tipo == u'A') {
        destino.append(texto);
        destino.resize(destino.size() + falta, u' ');
    } else if (tipo == u'N') {
        // The zeros go in before the text: "12" for width 5 becomes "00012". As this can
        // reallocate `destino`, `valor` must not be a view into it.
        destino.resize(destino.size() + falta, u'0');
        destino.append(texto);
    } else {
        destino.append(texto);
    }
}

QStringView numeroParaCampo(QStringView valor, int largura, ProblemaNumero& problema) {
    const QStringView numero = trimmedField(valor);
    problema = ProblemaNumero::Nenhum;
    if (numero.startsWith(u'-')) {
        problema = ProblemaNumero::Negativo;
        return numero;
    }
    const QStringView ajustado = withoutIdleDecimals(numero, largura);
    if (ajustado.size() > largura) problema = ProblemaNumero::NaoCabe;
    return ajustado;
}

AppError numeroNegativo(const QString& dono, const QString& campo, const QString& valor) {
    return AppError(QString("%1: o valor \"%2\" do campo %3 é negativo e o campo não tem sinal.").arg(dono, valor, campo));
}

AppError numeroNaoCabe(const QString& dono, const QString& campo, const QString& valor, int largura) {
    return AppError(QString("%1: o valor \"%2\" do campo %3 não cabe nas %4 posições do campo.")
                        .arg(dono, valor, campo)
                        .arg(largura));
}

QString ajustaNumero(const QString& valor, int largura, const QString& campo, const QString& dono) {
    ProblemaNumero problema;
    const QStringView ajustado = numeroParaCampo(valor, largura, problema);
    // The message quotes the trimmed number as it arrived, before any decimals were dropped.
    const QString numero = trimmedField(valor).toString();
    if (problema == ProblemaNumero::Negativo) throw numeroNegativo(dono, campo, numero);
    if (problema == ProblemaNumero::NaoCabe) throw numeroNaoCabe(dono, campo, numero, largura);
    return ajustado.toString();
}

QString formataNumero(const QString& valor, QChar tipo, int largura, const QString& campo, const QString& dono) {
    // The cut loses nothing here, because ajustaNumero has already thrown for a number wider than
    // the field. "12.500" for width 4 arrives as "12.5".
    return formataCampo(ajustaNumero(valor, largura, campo, dono), tipo, largura, true);
}

}  // namespace kavro::routing
