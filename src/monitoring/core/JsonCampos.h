#pragma once
#include <QString>

namespace kavro::monitoring {

// The forgiving look-up of the outside services' replies: the first scalar pair named `chave`
// (ignoring the case of a-z and blanks around the name) found depth-first in the reply, its
// value as text (a string unquoted and unescaped, a number exactly as written, "true", "false",
// "null"); empty when there is none or the text is not a JSON object. Arrays are searched in
// their first element only; an empty array, or one whose first element is not an object, is
// skipped. Characters outside ASCII come back as "?". A small scanner of its own, so pair order
// and number texts are kept; never raises, whatever the text.
QString getCamposJsonString(const QString& json, const QString& chave);

// The same look-up, telling also what kind of value was found: a JSON string, a number, or a
// literal (true, false, null). `Nenhum` when nothing was (also for a text that is no object).
// `Composto` only from campoJsonEscalar.
struct CampoJson {
    enum class Tipo { Nenhum, Texto, Numero, Literal, Composto };
    QString texto;
    Tipo tipo = Tipo::Nenhum;
};
CampoJson campoJson(const QString& json, const QString& chave);

// The same look-up for a key whose value must be one scalar (a code the reply may or may not
// carry): where the search ends with no value, or an empty one, while on its way it went
// through a pair of that name holding an object or a list (which the look-up never reads as a
// value), the result is `Composto` with an empty text: the reply gave something under the name,
// and it is nothing the look-up can read. A scalar found wins, as in campoJson.
CampoJson campoJsonEscalar(const QString& json, const QString& chave);

}  // namespace kavro::monitoring
