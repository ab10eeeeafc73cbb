#pragma once
#include <QSet>

namespace kavro::routing {

// The last guard of an export run, run inside the transaction that records its orders as sent:
// the orders recorded are exactly the orders the run's files carry (`carregados`), and every one
// of them is an order of the run's company. Otherwise throws AppError naming the orders that no
// file carries, the orders of another company and the orders a file carries that were not
// recorded; the caller then rolls the recording back and publishes no file.
void confereRemessa(int codigoEmpresa, const QSet<qint64>& registrados, const QSet<qint64>& carregados);

}  // namespace kavro::routing
