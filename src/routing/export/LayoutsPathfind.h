#pragma once
#include <QString>

namespace kavro::platform {
class QueryRows;
}

namespace kavro::routing {

// The fixed-width records of the Pathfind files, one row of an export query each. Number fields
// are checked: a negative number or one that does not fit stops the writer with an AppError
// naming the row and the field (a number is never cut).

// The customer's address as the planner reads it: street and number cleaned each, then
// "street,number" in at most 50 characters, the street shortened first.
QString enderecoPathfind(const QString& rua, const QString& numero);

QString linhaClientePathfind(const platform::QueryRows& clientes, int linha);    // 237 characters
QString linhaProdutoPathfind(const platform::QueryRows& produtos, int linha);    // 153 characters
QString partePedidoPathfind(const platform::QueryRows& pedidos, int linha);      // 118 characters
QString parteItemPathfind(const platform::QueryRows& itens, int linha);          // 68 characters
QString linhaVeiculoPathfind(const platform::QueryRows& veiculos, int linha);    // 71 characters

}  // namespace kavro::routing
