/*
 * Converts between the text of XML Schema simple values and C++ types, in both directions. The
 * readers trim the text, test its form strictly and only then convert and check the range,
 * answering nullopt instead of throwing. Signed and unsigned integers share one path, leFaixa over
 * leInteiro, while decimals stay as digit strings and dates are built from the captures of a
 * pattern. The toXs functions narrow an integer for writing and throw an AppError when it does not
 * fit. No state is kept between calls beyond the compiled patterns.
 */
#include "services/ApisulSmpValores.h"

#include "platform/Errors.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace kavro::services {

namespace {

constexpr int kMaxDigitosDecimal = 28;

// Accepts ASCII digits only, so digits of other scripts are refused, and an empty view counts as
// no number.
bool soDigitos(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// An integer of the schema: an optional sign and decimal digits, nothing else.
std::optional<qint64> leInteiro(const QString& texto, qint64 minimo, qint64 maximo) {
    const QString t = texto.trimmed();
    QStringView digitos(t);
    // The sign is dropped only for the digit check; the conversion below still parses the whole of
    // t, sign included. A lone "-" leaves an empty view and is refused.
    if (!digitos.isEmpty() && (digitos[0] == u'+' || digitos[0] == u'-')) digitos = digitos.mid(1);
    if (!soDigitos(digitos)) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // ok is false when the digits exceed 64 bits, which the range comparison alone could not tell.
    if (!ok || v < minimo || v > maximo) return std::nullopt;
    return v;
}

// Takes the bounds from T itself, so the cast cannot lose anything: for quint8, "255" passes and
// "256" gives nullopt.
template <class T>
std::optional<T> leFaixa(const QString& texto) {
    const auto v = leInteiro(texto, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    if (!v) return std::nullopt;
    return static_cast<T>(*v);
}

// Needs two characters that are already known to be ASCII digits, as the date pattern guarantees:
// "07" gives 7. Nothing is checked here.
int doisDigitos(QStringView s) { return (s[0].unicode() - '0') * 10 + (s[1].unicode() - '0'); }

// Never returns, so the callers' casts after it are reached only with a value in range. The field
// and range texts are inserted in one arg call, so a "%3" inside a field name is not taken for a
// placeholder.
[[noreturn]] void foraDaFaixa(qint64 valor, const QString& campo, const char* faixa) {
    throw AppError(QStringLiteral("O valor %1 de %2 está fora da faixa aceita pelo serviço (%3).")
                       .arg(valor)
                       .arg(campo, QLatin1String(faixa)));
}

}  // namespace

// Works on the digits as text, so no rounding can occur. Since equal values end up with the same
// text, the defaulted operator== compares values: "1.0" and "+01" both become "1".
std::optional<XsDecimal> XsDecimal::fromText(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression forma(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch()) return std::nullopt;
    QString inteira = m.captured(2);
    QString fracao = m.captured(3);
    // The pattern makes both digit groups optional, so "", "-" and "." match it and have to be
    // refused here.
    if (inteira.isEmpty() && fracao.isEmpty()) return std::nullopt;
    // Zeros are stripped before the digit limit is applied, so padding does not use it up:
    // "007.500" is left with "7" and "5". Zeros directly after the point do count, as in "0.05",
    // which has two digits.
    qsizetype i = 0;
    while (i < inteira.size() && inteira[i] == u'0') ++i;
    inteira = inteira.mid(i);
    qsizetype f = fracao.size();
    while (f > 0 && fracao[f - 1] == u'0') --f;
    fracao.truncate(f);
    if (inteira.size() + fracao.size() > kMaxDigitosDecimal) return std::nullopt;
    XsDecimal d;
    if (inteira.isEmpty() && fracao.isEmpty()) return d;  // zero, whatever its sign
    // A point needs a digit before it in the canonical form, so ".5" becomes "0.5"; with no
    // fraction left, "3." becomes "3".
    d.m_texto = (m.captured(1) == u"-" ? QStringLiteral("-") : QString()) + (inteira.isEmpty() ? QStringLiteral("0") : inteira) +
                (fracao.isEmpty() ? QString() : QStringLiteral(".") + fracao);
    return d;
}

// The comparison is case-sensitive: "True" gives nullopt, not true.
std::optional<bool> readXsBoolean(const QString& text) {
    const QString t = text.trimmed();
    if (t == u"true" || t == u"1") return true;
    if (t == u"false" || t == u"0") return false;
    return std::nullopt;
}

std::optional<qint16> readXsShort(const QString& text) { return leFaixa<qint16>(text); }
std::optional<qint32> readXsInt(const QString& text) { return leFaixa<qint32>(text); }
std::optional<qint64> readXsLong(const QString& text) { return leFaixa<qint64>(text); }
std::optional<quint8> readXsUnsignedByte(const QString& text) {
    const QString t = text.trimmed();
    // Without this test "-0" would pass, because it parses to 0 and lies within 0 to 255.
    if (t.startsWith(u'-')) return std::nullopt;
    return leFaixa<quint8>(t);
}

std::optional<double> readXsDouble(const QString& text) {
    const QString t = text.trimmed();
    if (t == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    if (t == u"INF" || t == u"+INF") return std::numeric_limits<double>::infinity();
    if (t == u"-INF") return -std::numeric_limits<double>::infinity();
    static const QRegularExpression forma(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!forma.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A well-formed number too large for a double, such as "1e999", is refused instead of becoming
    // infinity.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<QDateTime> readXsDateTime(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression forma(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]+))?(Z|[+-][0-9]{2}:[0-9]{2})?$"));
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const int ano = m.capturedView(1).toInt();
    QDate data(ano, doisDigitos(m.capturedView(2)), doisDigitos(m.capturedView(3)));
    if (ano < 1 || !data.isValid()) return std::nullopt;
    int hora = doisDigitos(m.capturedView(4));
    const int minuto = doisDigitos(m.capturedView(5));
    const int segundo = doisDigitos(m.capturedView(6));
    const QString fracao = m.captured(7);
    // Extra digits are cut, not rounded, and short fractions are padded on the right: ".5" is 500
    // ms and ".1239" is 123 ms.
    const int ms = fracao.isEmpty() ? 0 : fracao.left(3).leftJustified(3, u'0').toInt();
    // 24:00:00 is the schema's way of naming the end of a day: the next day's start.
    if (hora == 24) {
        // Only an exact 24:00:00 is allowed, though a fraction made of zeros may follow. An empty
        // fraction passes too, as both counts are 0.
        if (minuto != 0 || segundo != 0 || fracao.count(u'0') != fracao.size()) return std::nullopt;
        hora = 0;
        // 2026-12-31T24:00:00 becomes 2027-01-01T00:00:00; the year is tested again because
        // 9999-12-31 would roll into year 10000.
        data = data.addDays(1);
        if (data.year() > 9999) return std::nullopt;
    }
    const QTime horario(hora, minuto, segundo, ms);
    // The pattern checks only the digit count, so hour 25, minute 60 or second 60 is caught here.
    if (!horario.isValid()) return std::nullopt;
    const QString zona = m.captured(8);
    if (zona.isEmpty()) return QDateTime(data, horario, Qt::LocalTime);
    if (zona == u"Z") return QDateTime(data, horario, Qt::UTC);
    const int horas = doisDigitos(QStringView(zona).mid(1, 2));
    const int minutos = doisDigitos(QStringView(zona).mid(4, 2));
    // Offsets reach at most 14:00 either way, so "+14:00" passes and "+14:01" does not.
    if (minutos > 59 || horas * 60 + minutos > 14 * 60) return std::nullopt;
    // The sign covers hours and minutes together: "-03:30" is -(10800 + 1800) = -12600 seconds.
    const int deslocamento = (zona[0] == u'-' ? -1 : 1) * (horas * 3600 + minutos * 60);
    return QDateTime(data, horario, Qt::OffsetFromUTC, deslocamento);
}

QString xsText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString xsText(qint16 value) { return QString::number(value); }
QString xsText(qint32 value) { return QString::number(value); }
QString xsText(qint64 value) { return QString::number(value); }
QString xsText(quint8 value) { return QString::number(value); }

// NaN and the infinities are handled first because the schema's spellings differ from those of
// QString::number.
QString xsText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString xsText(const XsDecimal& value) { return value.text(); }

std::optional<QString> xsDateTimeText(const QDateTime& value) {
    if (!value.isValid()) return std::nullopt;
    // Conversion comes before the year check, since moving to local time can carry a date across
    // the first or last accepted year.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    const QDate d = local.date();
    const QTime h = local.time();
    if (!d.isValid() || !h.isValid() || d.year() < 1 || d.year() > 9999) return std::nullopt;
    QString texto = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(), h.hour(), h.minute(),
                                      h.second());
    // Three padded digits keep the scale: 50 ms is written ".050", which readXsDateTime reads back
    // as 50, while ".50" would mean 500.
    if (h.msec() != 0) texto += QString::asprintf(".%03d", h.msec());
    return texto;
}

// The test runs on the 64-bit value before narrowing, so 32768 throws instead of wrapping to
// -32768. Both bounds are inclusive, as in the two functions below.
qint16 toXsShort(qint64 value, const QString& field) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        foraDaFaixa(value, field, "-32768 a 32767");
    return static_cast<qint16>(value);
}

qint32 toXsInt(qint64 value, const QString& field) {
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        foraDaFaixa(value, field, "-2147483648 a 2147483647");
    return static_cast<qint32>(value);
}

quint8 toXsUnsignedByte(qint64 value, const QString& field) {
    if (value < 0 || value > 255) foraDaFaixa(value, field, "0 a 255");
    return static_cast<quint8>(value);
}

}  // namespace kavro::services
