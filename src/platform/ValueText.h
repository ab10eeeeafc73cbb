#pragma once
#include <QString>
#include <QVariant>

namespace kavro::platform {

// A value's text as QVariant::toString gives it, but a finite double in plain decimal notation:
// Qt writes a double in the shorter of the plain and the exponent form, so a weight, value or
// code of exactly 100000 would read "1e+05" in a file, a request or a message. The digits are
// the shortest that read back as the same double, so every text Qt writes without an exponent
// ("120000.5", "0.1", "-3") is given unchanged; NaN and the infinities as Qt writes them.
QString valueText(const QVariant& value);
QString numberText(double value);

}  // namespace kavro::platform
