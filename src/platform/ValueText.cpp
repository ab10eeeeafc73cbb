#include "platform/ValueText.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace kavro::platform {

namespace {
// Qt's text `qt` of `value`, or the same digits without an exponent when it has one.
QString semExpoente(double value, const QString& qt) {
    if (!std::isfinite(value) || !qt.contains(u'e')) return qt;
    // The shortest digits that read back as the same double, in plain notation: at most the
    // 309 integer digits of the largest double, or "-0." and the 323 + 17 places of the smallest.
    char texto[400];
    const std::to_chars_result escrito = std::to_chars(texto, texto + sizeof texto, value, std::chars_format::fixed);
    if (escrito.ec != std::errc()) return qt;
    return QString::fromLatin1(texto, escrito.ptr - texto);
}
}  // namespace

QString numberText(double value) {
    return semExpoente(value, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

QString valueText(const QVariant& value) {
    if (value.typeId() != QMetaType::Double || value.isNull()) return value.toString();
    return semExpoente(value.toDouble(), value.toString());
}

}  // namespace kavro::platform
