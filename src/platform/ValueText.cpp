#include "platform/ValueText.h"

#include <QLocale>

#include <cmath>

namespace kavro::platform {

namespace {
// Qt's text `qt` of `value`, or the same shortest digits in plain notation when it has an exponent.
QString semExpoente(double value, const QString& qt) {
    if (!std::isfinite(value) || !qt.contains(u'e')) return qt;
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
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
