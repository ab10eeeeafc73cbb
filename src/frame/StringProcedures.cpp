/*
 * Filters, replaces and pads text by building a new string, so the caller's text is left unchanged
 * and the functions share nothing but constant tables.
 */
#include "frame/StringProcedures.h"

#include <array>
#include <utility>

namespace kavro::frame {

QString SomenteNumeros(const QString& texto) {
    QString digits;
    digits.reserve(texto.size());
    // Tests the ASCII range because QChar::isDigit would also admit digits of other scripts.
    // "12.345-6" gives "123456".
    for (QChar c : texto)
        if (c.unicode() >= u'0' && c.unicode() <= u'9') digits.append(c);
    return digits;
}

namespace {
// Accented letters and their plain forms, replaced in this order.
constexpr std::array<std::pair<char16_t, char16_t>, 38> kAcentos{{
    {u'á', u'a'}, {u'à', u'a'}, {u'ã', u'a'}, {u'â', u'a'}, {u'ä', u'a'},
    {u'Á', u'A'}, {u'À', u'A'}, {u'Ã', u'A'}, {u'Â', u'A'}, {u'Ä', u'A'},
    {u'ç', u'c'}, {u'Ç', u'C'}, {u'Ñ', u'N'},
    {u'é', u'e'}, {u'è', u'e'}, {u'É', u'E'}, {u'È', u'E'},
    {u'í', u'i'}, {u'ì', u'i'}, {u'Í', u'I'}, {u'Ì', u'I'},
    {u'ú', u'u'}, {u'ù', u'u'}, {u'ü', u'u'}, {u'ñ', u'n'},
    {u'ó', u'o'}, {u'ò', u'o'}, {u'ö', u'o'}, {u'õ', u'o'}, {u'ô', u'o'},
    {u'Ó', u'O'}, {u'Ò', u'O'}, {u'Ö', u'O'}, {u'Õ', u'O'}, {u'Ô', u'O'},
    {u'Ú', u'U'}, {u'Ù', u'U'}, {u'Ü', u'U'},
}};

// Symbols dropped when asked: they break the planners' fixed-width and separated files.
constexpr QStringView kSimbolos = QStringView(u"<>!@#$%¨&*()_+={}[]?;:,|\"~^´`æÆø£Øƒªº¿®½¼ßµþýÝ");
}  // namespace

QString RemoveAcentos(const QString& texto, quint8 removeSimbolos) {
    QString result = texto;
    for (const auto& [de, para] : kAcentos) result.replace(QChar(de), QChar(para));
    // Any nonzero value drops the symbols, and no blank takes their place: "A&B" becomes "AB".
    if (removeSimbolos != 0)
        for (QChar simbolo : kSimbolos) result.remove(simbolo);
    return result;
}

QString Espacos(int quantidade) { return quantidade > 0 ? QString(quantidade, u' ') : QString(); }

QString SubstituiCaracter(const QString& texto, QChar antigo, QChar novo) {
    QString result = texto;
    for (QChar& c : result)
        if (c == antigo) c = novo;
    return result;
}

// Only a null gives way to the default; a zero is a value and stays.
QVariant Nvl(const QVariant& valor, const QVariant& padrao) { return valor.isNull() ? padrao : valor; }

QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo) {
    // An empty search text would match at every position without moving from forward, and the loop
    // would not end.
    if (antigo.isEmpty()) return texto;
    QString result;
    qsizetype from = 0;
    for (qsizetype at = texto.indexOf(antigo, from, Qt::CaseSensitive); at >= 0;
         at = texto.indexOf(antigo, from, Qt::CaseSensitive)) {
        result += QStringView(texto).mid(from, at - from);
        result += novo;
        // Continues in the source text after the match, so replacing "a" by "aa" in "aba" gives
        // "aabaa" and stops.
        from = at + antigo.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

}  // namespace kavro::frame
