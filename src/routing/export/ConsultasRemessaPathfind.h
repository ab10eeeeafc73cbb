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

// What the initial load's customer and product lists share with the export's: the customer
// record's columns over C (customer), L (its place) and TP (its registration type), the place's
// value when the row has a place, else the customer's. The initial load cuts the postal code to
// 10 characters and takes the customer's own coordinates before the place's.
enum class OrigemCliente { Remessa, CargaInicial };
QString colunasRemessaCliente(OrigemCliente origem);
// One of those columns: the place's when the row has a place, else the customer's.
QString colunaDoLocal(const QString& coluna);
// The product record's code, line, description (30 characters) and the box and weight numbers
// as two-decimal texts, over R (the product).
QString colunasRemessaProduto();

}  // namespace kavro::routing
