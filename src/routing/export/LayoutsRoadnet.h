#pragma once
#include <QString>
#include <QVariant>

namespace kavro::platform {
class QueryRows;
}

namespace kavro::routing {

// The lines of the Roadnet files, one row of an export query each. Besides the customer file,
// whose record is the Pathfind one, the lines are fields separated by ";". Their values go as the
// queries give them: not trimmed, padded, cut or cleaned of accents; only a ";" or a line break
// inside a value becomes a blank, so that every line keeps its number of fields.

// A value as a field of a ";"-separated line: each ";" and each line break (CR LF, CR or LF)
// becomes one blank.
QString campoRoadnet(const QString& valor);
// A decimal number text as Roadnet reads it: every "." becomes "," (1234.567 → 1234,567).
QString decimalRoadnet(const QString& valor);
// A weight with three decimals and its thousands grouped, by the workstation's separators
// whatever the process's locale: 1234.567 → 1.234,567, 0 → 0,000 (an empty value counts 0).
// Throws AppError naming `dono` ("Pedido 123") and `campo` when the value is not a number.
QString pesoAgrupadoRoadnet(const QVariant& valor, const QString& campo, const QString& dono);

// REMESSA_CLIENTE: the Pathfind customer record (237 characters) with "," for every "." of
// LATITUDE and LONGITUDE.
QString linhaClienteRoadnet(const platform::QueryRows& clientes, int linha);
// REMESSA_PRODUTO: CODIGO_PRODUTO;DESCRICAO; (the line ends with the separator).
QString linhaProdutoRoadnet(const platform::QueryRows& produtos, int linha);
// Pedido: SEQUENCIAL_PEDIDO;CODIGO_CLIENTE;CODIGO_REPRESENTANTE;NOME_REPRESENTANTE;TOTAL_PESO;PESO_CCO;TOTAL_QTDE
QString linhaPedidoRoadnet(const platform::QueryRows& pedidos, int linha);
// Produto: SEQUENCIAL_PEDIDO;CODIGO_PRODUTO;PESO_BRUTO;PESO_CCO;QUANTIDADE_CAIXA;<numeroItem>
QString linhaItemRoadnet(const platform::QueryRows& itens, int linha, int numeroItem);

}  // namespace kavro::routing
