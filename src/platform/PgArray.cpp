/*
 * Builds each array text in a single pass, with commas between the elements and braces around
 * them; an empty list gives "{}".
 */
#include "platform/PgArray.h"

namespace kavro::platform {

QString pgArrayLiteral(const QVector<qint64>& valores) {
    QString texto = "{";
    texto.reserve(valores.size() * 8 + 2);
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0) texto += u',';
        texto += QString::number(valores[i]);
    }
    return texto + u'}';
}

QString pgArrayLiteral(const QStringList& valores) {
    QString texto = "{";
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0) texto += u',';
        const QString& valor = valores[i];
        // The bare word is a null element, while a value that spells NULL is quoted below and
        // stays text.
        if (valor.isEmpty()) {
            texto += "NULL";
            continue;
        }
        texto += u'"';
        for (QChar c : valor) {
            // The text a"b\c is written as "a\"b\\c".
            if (c == u'"' || c == u'\\') texto += u'\\';
            texto += c;
        }
        texto += u'"';
    }
    return texto + u'}';
}

}  // namespace kavro::platform
