/*
 * Converts the text of a number field to a double or a 64-bit integer, giving an empty optional
 * instead of throwing. Both readers first go through partes, which alone decides the accepted
 * form.
 */
#include "routing/import/NumeroRetorno.h"

#include <QLocale>
#include <QString>

namespace kavro::routing {

namespace {

// The parts are views into the caller's text and are valid only while it lives.
struct PartesNumero {
    bool negativo = false;
    QStringView inteiros;
    QStringView decimais;
};

bool somenteDigitos(QStringView texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

std::optional<PartesNumero> partes(QStringView texto) {
    PartesNumero p;
    if (!texto.isEmpty() && (texto.front() == u'+' || texto.front() == u'-')) {
        p.negativo = texto.front() == u'-';
        texto = texto.mid(1);
    }
    const qsizetype ponto = texto.indexOf(u'.');
    p.inteiros = ponto < 0 ? texto : texto.left(ponto);
    // Each side of a point needs a digit, so ".5" and "5." are both refused.
    if (!somenteDigitos(p.inteiros)) return std::nullopt;
    if (ponto >= 0) {
        p.decimais = texto.mid(ponto + 1);
        if (!somenteDigitos(p.decimais)) return std::nullopt;
    }
    return p;
}

}  // namespace

std::optional<double> numeroRetorno(QStringView texto) {
    if (!partes(texto)) return std::nullopt;
    bool ok = false;
    // The form was checked above; the C locale reads exactly that form.
    const double valor = QLocale::c().toDouble(texto, &ok);
    if (!ok) return std::nullopt;
    return valor;
}

std::optional<qint64> inteiroRetorno(QStringView texto) {
    const auto p = partes(texto);
    if (!p) return std::nullopt;
    // "12.00" gives 12, while "12.50" is refused rather than rounded.
    for (QChar c : p->decimais)
        if (c != u'0') return std::nullopt;
    bool ok = false;
    const qint64 valor = p->inteiros.toLongLong(&ok);
    // Digits that overflow qint64 end here, as an empty result.
    if (!ok) return std::nullopt;
    return p->negativo ? -valor : valor;
}

}  // namespace kavro::routing
