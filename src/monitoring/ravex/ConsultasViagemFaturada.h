#pragma once
#include <QVariant>

namespace kavro::platform {
class DataSet;
}

namespace kavro::monitoring {

class ContextoMonitoramento;

// The context's billed-trip queries, made on the context the first time they are asked for (each
// a data set under its own name). All read the context's load list and company; company 0
// stands for any company. A cancelled load list (SITUACAO 'C') yields nothing in any of them.
//
// `Q_ViagemFaturada`: the load list as a billed trip (at most one row): not a transshipment, no
// order invoice returned, with the invoices' totals, the vehicle's and carrier's Ravex ids, the
// company's Ravex ids and `id_monitoramento` ("0" while the trip is not at Ravex).
platform::DataSet* consultaViagemFaturada(ContextoMonitoramento& contexto);
// `Q_Entregas`: one row per order of the load list, the order loaded last first (`sequencia` 1).
platform::DataSet* consultaEntregas(ContextoMonitoramento& contexto);
// `Q_NotasFiscais`: one row per active invoice of an order of the load list, with its transport
// document when it has an active one, and the Ravex ids of its trip, delivery and itself.
platform::DataSet* consultaNotasFiscais(ContextoMonitoramento& contexto);
// `Q_ItensNotasFiscais`: the items of one invoice of the load list, by item id.
platform::DataSet* consultaItensNotasFiscais(ContextoMonitoramento& contexto);

// Opens the trip, delivery and invoice queries for the context's load list and company, each on
// its first row.
void abreViagemFaturada(ContextoMonitoramento& contexto);
// Opens the item query for one invoice of the context's load list.
void abreItensNotaFiscal(ContextoMonitoramento& contexto, const QVariant& idNotaFiscal);

// Makes the row whose `coluna` equals `valor` (compared as whole numbers) the current one;
// false when the data set is closed or has no such row.
bool posicionaEm(platform::DataSet& dados, const QString& coluna, double valor);

}  // namespace kavro::monitoring
