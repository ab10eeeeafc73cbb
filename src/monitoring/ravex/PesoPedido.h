#pragma once
#include <QString>
#include <QStringList>

namespace kavro::monitoring {

// The order's weight sent to Ravex: the sum of the per-product weights of `Q_Peso`, which the
// database writes with two decimals, a "." and no leading zero below 1 (".50"). The sum is
// written the same way, exactly (no floating point); an empty weight counts as 0, and no
// product at all gives "". A weight the database could not write as a number (an overflow of
// its format) raises, rather than sending a weight that is not the order's.
QString somaPesosPedido(const QStringList& pesos);

}  // namespace kavro::monitoring
