/*
 * Trims a field by moving two indexes inward; when it holds only blanks or control characters they
 * meet, giving an empty text.
 */
#include "routing/import/CamposRetorno.h"

namespace kavro::routing {

namespace {

bool brancoOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

}  // namespace

QString aparado(QStringView texto) {
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && brancoOuControle(texto[inicio])) ++inicio;
    while (fim > inicio && brancoOuControle(texto[fim - 1])) --fim;
    return texto.sliced(inicio, fim - inicio).toString();
}

}  // namespace kavro::routing
