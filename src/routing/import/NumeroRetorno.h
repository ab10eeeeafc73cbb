#pragma once
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace kavro::routing {

// Numbers of the planners' return files: an optional sign, digits, and optionally "." with more
// digits (leading zeros allowed, no exponent, no grouping). Read by these rules alone, so the
// workstation's or the process's decimal separator never matters.

// The number, or nothing when the text is not of that form.
std::optional<double> numeroRetorno(QStringView texto);
// The number when it is whole (any decimals are zeros) and fits 64 bits, else nothing.
std::optional<qint64> inteiroRetorno(QStringView texto);

}  // namespace kavro::routing
