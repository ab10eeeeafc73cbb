/*
 * Builds the SQL text for the customers, products, orders, order items and vehicles of an export;
 * nothing is executed here. Rows are picked through KAVRO.CLAUSULA_IN, which the caller must fill
 * first: CHAVE 1 holds the orders and CHAVE 2 the vehicles. All but the vehicle query also need
 * CODIGO_EMPRESA bound. The small helpers return SQL fragments tied to fixed table aliases, so a
 * query that uses one must declare the same alias. The order and item queries share the value and
 * weight formulas and the same leading sort, which lets their results be read in parallel.
 */
#include "routing/export/ConsultasRemessaPathfind.h"

namespace kavro::routing {

namespace {
// Needs PEDIDO under the alias P. The company test also drops a marked order that belongs to
// another company.
QString pedidosMarcados() {
    return QStringLiteral("P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 1) "
        "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA ");
}

// The customer's address, or the delivery place's when the order has one.
QString doLocal(const QString& coluna) {
    // The test is on the joined row, not on each column. A delivery place with an empty CEP yields
    // an empty CEP, so the parts of two addresses are never mixed. The column must exist in both
    // tables.
    return QString("CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN L.%1 ELSE C.%1 END").arg(coluna);
}

// Item rules shared by the order and item queries (item I, product PR). "x else y": x unless
// empty or zero; "x or y": x unless empty.
QString unidadePesoExpedido() {
    return QStringLiteral("COALESCE(NULLIF(PR.CODIGO_UNIDADE_PESO, ''), PR.CODIGO_UNIDADE_MEDIDA)");
}
// For type 'U' priced in 'KG', the price applies to weight. With 10 units of 2.5 net at 4.00, an
// unshipped item is worth 10 * 2.5 * 4 = 100; once shipped with QUANTIDADE_PESO 26 it is worth 26
// * 4 = 104. The outer COALESCE turns a missing price or weight into 0, so the value is never
// null.
QString valorItem() {
    return QStringLiteral(
        "COALESCE(CASE WHEN I.EXPEDIDO = 1 THEN "
        "  CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND ") + unidadePesoExpedido() + QStringLiteral(" = 'KG' "
        "         THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE * PR.PESO_LIQUIDO) * I.VALOR_UNITARIO "
        "       WHEN I.TIPO_UNIDADE_MEDIDA = 'U' "
        "         THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO "
        "       ELSE COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE) * I.VALOR_UNITARIO END "
        "ELSE "
        "  CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND ") + unidadePesoExpedido() + QStringLiteral(" = 'KG' "
        "         THEN I.QUANTIDADE * PR.PESO_LIQUIDO * I.VALOR_UNITARIO "
        "       ELSE I.QUANTIDADE * I.VALOR_UNITARIO END "
        "END, 0)");
}
// The shipped weight counts only when the item has a shipping mode other than 'B'. Otherwise units
// are multiplied by the average stock weight, or by the net weight when that average is null: 10
// units at 2.4 give 24. For other unit types the quantity is taken as the weight itself.
QString pesoItem() {
    return QStringLiteral(
        "CASE WHEN I.EXPEDIDO = 1 AND NULLIF(I.MODO_EMBARQUE, '') IS NOT NULL AND I.MODO_EMBARQUE <> 'B' "
        "       THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE) "
        "     WHEN I.TIPO_UNIDADE_MEDIDA = 'U' "
        "       THEN I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0) "
        "     ELSE I.QUANTIDADE END");
}
// Units of an item that is not shipped (or, in the item query, not shipped in a mode other than
// 'B'). A divisor of 0 or empty counts 1 volume, as a quotient below 1 does.
QString unidadesNaoExpedidas() {
    // The zero test must stay ahead of the divisions, since CASE stops at the first match and so
    // avoids dividing by zero. A quantity of 30 with a weight of 12 gives 2.5, while 5 with 12
    // gives 1. A null quantity fails the comparison and reaches the last branch, where it also
    // becomes 1.
    return QStringLiteral(
        "CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(I.QUANTIDADE, 1) "
        "     WHEN COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0) = 0 THEN 1 "
        "     WHEN I.QUANTIDADE / COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO) < 1 THEN 1 "
        "     ELSE COALESCE(I.QUANTIDADE / COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 1) END");
}
// Here EXPEDIDO alone selects the shipped quantity, whereas unidadesItem also looks at the
// shipping mode. For an item shipped in mode 'B' the two can therefore give different counts.
QString unidadesPedido() {
    return QStringLiteral(
        "CASE WHEN I.EXPEDIDO = 1 THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE) ELSE ") +
        unidadesNaoExpedidas() + QStringLiteral(" END");
}
QString unidadesItem() {
    return QStringLiteral(
        "CASE WHEN I.EXPEDIDO = 1 AND NULLIF(I.MODO_EMBARQUE, '') IS NOT NULL AND I.MODO_EMBARQUE <> 'B' "
        "     THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE) ELSE ") +
        unidadesNaoExpedidas() + QStringLiteral(" END");
}
// Leaves the CASE open: the caller appends the value, the ELSE and the END.
QString quandoCco() {
    return QStringLiteral("CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN ");
}

// FM drops the leading padding and to_char rounds to the decimals shown, so 1234.5 becomes
// 1234.50. The 9s print no leading zero, so 0.5 becomes .50. A null stays null.
QString dec2(const QString& expressao) { return "to_char(" + expressao + ", 'FM9999999999999.00')"; }
QString dec3(const QString& expressao) { return "to_char(" + expressao + ", 'FM9999999999999.000')"; }
// Replaces one character with one, so the length is unchanged. Only these three capital letters
// are affected; lower case passes through.
QString semCedilhaTil(const QString& expressao) { return "translate(" + expressao + ", 'ÇÃÕ', 'CAO')"; }

// Coordinates: the customer's own when set, else the place's.
QString coordenadaDoCliente(const QString& coluna) {
    // An empty string counts as unset, and each coordinate is chosen separately, unlike the
    // address columns of doLocal.
    return QString("substr(COALESCE(NULLIF(C.%1, ''), L.%1), 1, 10)").arg(coluna);
}
}  // namespace

QString colunasRemessaCliente(OrigemCliente origem) {
    const bool carga = origem == OrigemCliente::CargaInicial;
    const QString cep = "KAVRO.SO_NUMERO(" + doLocal("CEP") + ")";
    // The initial load prefers the customer's own coordinates, while an export takes them from the
    // same source as the address.
    auto coordenada = [carga](const QString& coluna) {
        return carga ? coordenadaDoCliente(coluna) : "substr(" + doLocal(coluna) + ", 1, 10)";
    };
    // Expects the aliases C, L and TP in the caller's FROM, and ends without a comma so that FROM
    // can follow. PostgreSQL's translate deletes characters that have no counterpart, which turns
    // an 18-character punctuated CNPJ into its 14 characters before the cut.
    return "C.CODIGO_CLIENTE, "
           "       substr(" + semCedilhaTil("C.RAZAO_SOCIAL") + ", 1, 30) AS RAZAO_SOCIAL, "
           "       " + semCedilhaTil(doLocal("ENDERECO")) + " AS ENDERECO, "
           "       " + doLocal("NUMERO") + " AS NUMERO, "
           "       substr(" + doLocal("CIDADE") + ", 1, 30) AS MUNICIPIO, "
           "       substr(" + doLocal("BAIRRO") + ", 1, 30) AS BAIRRO, "
           "       " + doLocal("UF") + " AS ESTADO, "
           "       " + (carga ? "substr(" + cep + ", 1, 10)" : cep) + " AS CEP, "
           "       substr(TP.CODIGO, 1, 5) AS CANAL, "
           "       CASE WHEN C.SITUACAO = 'A' THEN '0' ELSE '1' END AS SITUACAO, "
           "       " + coordenada("LATITUDE") + " AS LATITUDE, "
           "       " + coordenada("LONGITUDE") + " AS LONGITUDE, "
           "       '0000' AS HORA_INICIAL, '0000' AS HORA_FINAL, "
           "       substr(translate(C.CGC, './-', ''), 1, 14) AS CNPJ ";
}

QString colunaDoLocal(const QString& coluna) { return doLocal(coluna); }

// The list ends with a comma, so the caller must add at least one more column. It reads from the
// alias R.
QString colunasRemessaProduto() {
    return "R.CODIGO_PRODUTO, R.SEQUENCIAL_LINHA, substr(R.DESCRICAO, 1, 30) AS DESCRICAO, "
           "               " + dec2("R.QUANTIDADE_CAIXA") + " AS QUANTIDADE_CAIXA, "
           "               " + dec2("R.PESO_BRUTO") + " AS PESO_BRUTO, "
           "               " + dec2("R.PESO_LIQUIDO") + " AS PESO_LIQUIDO, ";
}

// DISTINCT merges the orders of one customer into one row, but orders with different delivery
// addresses still give one row each. The sort uses output columns because PostgreSQL requires that
// with DISTINCT. The 'EX' test also drops rows whose UF is null, as the comparison is then not
// true.
QString sqlRemessaCliente() {
    return "SELECT DISTINCT " + colunasRemessaCliente(OrigemCliente::Remessa) +
           "  FROM KAVRO_VEN.PEDIDO P "
           "  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) "
           "  LEFT JOIN KAVRO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA "
           "  LEFT JOIN KAVRO_FIN.TIPO_CADASTRO TP ON TP.ID_TIPO_CADASTRO = C.ID_TIPO_CADASTRO "
           " WHERE " + pedidosMarcados() +
           "   AND upper(" + doLocal("UF") + ") <> 'EX' "
           " ORDER BY RAZAO_SOCIAL, C.CODIGO_CLIENTE, ENDERECO, NUMERO, MUNICIPIO, BAIRRO, ESTADO, CEP";
}

QString sqlRemessaProduto() {
    // One row per distinct order, product and item quantities; the quantities only tell the
    // rows apart and are not handed out (tens of thousands of rows are read whole).
    return "SELECT D.SEQUENCIAL_PEDIDO, D.CODIGO_PRODUTO, D.SEQUENCIAL_LINHA, D.DESCRICAO, D.QUANTIDADE_CAIXA, "
           "       D.PESO_BRUTO, D.PESO_LIQUIDO, D.SITUACAO "
           "  FROM (SELECT DISTINCT I.SEQUENCIAL_PEDIDO, " + colunasRemessaProduto() +
           "               CASE WHEN R.SITUACAO = 0 THEN 'A' ELSE 'I' END AS SITUACAO, "
           "               I.QUANTIDADE, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE_PESO "
           "          FROM KAVRO_VEN.ITEM_PEDIDO I "
           "          JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO "
           "          JOIN KAVRO_VEN.PRODUTO R ON R.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
           "         WHERE " + pedidosMarcados() +
           "           AND R.SITUACAO = 0) D "
           " ORDER BY D.SEQUENCIAL_PEDIDO, D.DESCRICAO, D.CODIGO_PRODUTO, D.QUANTIDADE, D.QUANTIDADE_EXPEDIDO, "
           "          D.QUANTIDADE_PESO";
}

QString sqlRemessaPedido() {
    // The items are summed in a subquery first, so each order keeps a single row. T is an inner
    // join, which means an order without items is left out. The date parts come from the delivery
    // date, or from the issue date when there is none. Sorting by column 1 is sorting by the
    // customer code chosen here.
    return "SELECT COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) AS CODIGO_CLIENTE, "
           "       'O' AS TIPO_ENTREGA, "
           "       to_char(COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO), 'YYYY') AS ANO, "
           "       to_char(COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO), 'MM') AS MES, "
           "       to_char(COALESCE(P.DATA_ENTREGA, P.DATA_EMISSAO), 'DD') AS DIA, "
           "       P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_REPRESENTANTE, "
           "       " + semCedilhaTil("RP.RAZAO_SOCIAL") + " AS NOME_REPRESENTANTE, "
           "       " + dec2("T.VALOR_TOTAL") + " AS VALOR_TOTAL, "
           "       " + dec2("T.TOTAL_QTDE") + " AS TOTAL_QTDE, "
           "       " + dec3("T.TOTAL_PESO") + " AS TOTAL_PESO, "
           "       T.PESO_CCO "
           "  FROM KAVRO_VEN.PEDIDO P "
           "  JOIN (SELECT I.SEQUENCIAL_PEDIDO, "
           "               sum(" + valorItem() + ") AS VALOR_TOTAL, "
           "               sum(" + unidadesPedido() + ") AS TOTAL_QTDE, "
           "               sum(" + pesoItem() + ") AS TOTAL_PESO, "
           "               sum(" + quandoCco() + pesoItem() + " ELSE 0 END) AS PESO_CCO "
           "          FROM KAVRO_VEN.ITEM_PEDIDO I "
           "          LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
           "         WHERE I.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 1) "
           "         GROUP BY I.SEQUENCIAL_PEDIDO) T ON T.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
           "  LEFT JOIN KAVRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE "
           " WHERE " + pedidosMarcados() +
           " ORDER BY 1, P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO";
}

QString sqlRemessaItensPedido() {
    // Units are rounded per item, so 2.6 is written as 3.00, whereas the order query sums them
    // unrounded; the two totals need not match. The left join keeps an item whose product is not
    // found, with a null product code. The item's own sequence comes last in the sort to fix the
    // order of equal products.
    return "SELECT I.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, "
           "       " + dec2("round(" + unidadesItem() + ")") + " AS QUANTIDADE_CAIXA, "
           "       " + dec3(pesoItem()) + " AS PESO_BRUTO, "
           "       " + dec2("round(" + valorItem() + ", 2)") + " AS VALOR_TOTAL, "
           "       '0' AS VOLUME, "
           "       " + quandoCco() + pesoItem() + " ELSE 0 END AS PESO_CCO "
           "  FROM KAVRO_VEN.ITEM_PEDIDO I "
           "  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO "
           "  LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
           " WHERE " + pedidosMarcados() +
           // The orders as the order query lists them, so both are read side by side.
           " ORDER BY COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE), P.NUMERO_PEDIDO, I.SEQUENCIAL_PEDIDO, "
           "          PR.CODIGO_PRODUTO, I.SEQUENCIAL_ITEM_PEDIDO";
}

QString sqlRemessaVeiculo() {
    // The blanks are taken out of the plate before sorting, since column 1 is the cleaned value. A
    // marked vehicle that is not active gives no row.
    return "SELECT replace(E.NUMERO_PLACA, ' ', '') AS NUMERO_PLACA, "
           "       E.CODIGO_EQUIPAMENTO AS CODIGO, "
           "       CASE WHEN E.ATIVO_INATIVO = 'A' THEN '000' ELSE '001' END AS SITUACAO, "
           "       " + dec2("E.CAPACIDADE_CARGA") + " AS CAPACIDADE_CARGA, "
           "       " + dec2("E.CAPACIDADE_M3") + " AS CAPACIDADE_M3 "
           "  FROM KAVRO_FRO.EQUIPAMENTO E "
           " WHERE E.CODIGO_EQUIPAMENTO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2) "
           "   AND E.ATIVO_INATIVO = 'A' "
           " ORDER BY 1, E.CODIGO_EQUIPAMENTO";
}

}  // namespace kavro::routing
