#pragma once
#include <QString>

namespace kavro::routing {

// The export queries that the Pathfind writers read. The orders are those of key list 1 of
// KAVRO.CLAUSULA_IN (the vehicles, key list 2); every query but the vehicles' takes :CODIGO_EMPRESA.
// Decimal numbers come as texts with "." and no leading zero (0.5 is ".50").

// Customers of the selected orders, at the order's delivery place when it has one. The street
// (ENDERECO) and the number (NUMERO) come apart: the writer cleans each and joins them.
QString sqlRemessaCliente();
// Products of the selected orders, once per distinct item.
QString sqlRemessaProduto();
// The selected orders with their totals, one row per order that has items.
QString sqlRemessaPedido();
// The items of every selected order: the orders in the order query's order (customer, order
// number, order), then by product.
QString sqlRemessaItensPedido();
// The selected active vehicles; capacities always with "." whatever the session's settings.
QString sqlRemessaVeiculo();

}  // namespace kavro::routing
