/*
 * Builds the SQL for the pick lists and exports of the initial load, and stores the ticked product
 * pairs. The product export takes no parameters: it reads its selection from KAVRO.CLAUSULA_IN, so
 * InsereParFamiliaGrupo must have written the pairs before that query runs. The customer export
 * uses no ticks, only its named parameters.
 */
#include "routing/screen/ConsultasCargaInicial.h"

#include "platform/Query.h"
#include "routing/export/ConsultasRemessaPathfind.h"

namespace kavro::routing {

namespace {
// The product export repeats these keys as the literals 3 and 4 in its SQL; change both together
// or no pair will match.
constexpr int kChaveFamilias = 3;
constexpr int kChaveGrupos = 4;
}  // namespace

QString sqlProdutosCargaInicial() {
    return "SELECT G.CODIGO_GRUPO, G.NOME AS GRUPO, F.CODIGO_FAMILIA, F.NOME AS FAMILIA, 0 AS SELECIONADO "
           "  FROM KAVRO_MAT.GRUPO G "
           "  JOIN KAVRO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA "
           " WHERE G.ATIVO = 1 "
           " ORDER BY F.CODIGO_FAMILIA, G.CODIGO_GRUPO";
}

QString sqlVeiculosCargaInicial() {
    return "SELECT E.CODIGO_EQUIPAMENTO AS CODIGO, E.NUMERO_PLACA, E.UF_PLACA, MO.DESCRICAO AS MODELO, "
           "       PR.DESCRICAO AS PROPRIETARIO, D.DESCRICAO AS DENOMINACAO, E.ID_INTEGRACAO_RAVEX, "
           "       0 AS SELECIONADO "
           "  FROM KAVRO_FRO.EQUIPAMENTO E "
           "  LEFT JOIN KAVRO_FRO.MODELO MO ON MO.CODIGO_MODELO = E.CODIGO_MODELO "
           "  LEFT JOIN KAVRO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO "
           "  LEFT JOIN KAVRO_FRO.DENOMINACAO D ON D.CODIGO_DENOMINACAO = E.CODIGO_DENOMINACAO "
           " WHERE E.ATIVO_INATIVO = 'A' AND E.CODIGO_EQUIPAMENTO IS NOT NULL "
           " ORDER BY E.CODIGO_EQUIPAMENTO";
}

// KF and KG are joined on CARACTER so that both rows come from one tick. With (10, 5) stored as
// pair 1 and (20, 7) as pair 2, a product of family 10 and group 7 meets tags 1 and 2 and is left
// out. With no pairs stored, no product is returned.
QString sqlCargaInicialProduto() {
    return "SELECT D.CODIGO_PRODUTO, D.SEQUENCIAL_LINHA, D.DESCRICAO, D.QUANTIDADE_CAIXA, D.PESO_BRUTO, "
           "       D.PESO_LIQUIDO, D.SITUACAO "
           "  FROM (SELECT DISTINCT " + colunasRemessaProduto() +
           "               'A' AS SITUACAO, R.DESCRICAO AS DESCRICAO_COMPLETA "
           "          FROM KAVRO_VEN.PRODUTO R "
           "          JOIN KAVRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = R.CODIGO_MATERIAL "
           "         WHERE R.SITUACAO = 0 "
           "           AND EXISTS (SELECT 1 "
           "                         FROM KAVRO.CLAUSULA_IN KF "
           "                         JOIN KAVRO.CLAUSULA_IN KG ON KG.CARACTER = KF.CARACTER AND KG.CHAVE = 4 "
           "                        WHERE KF.CHAVE = 3 "
           "                          AND KF.NUMERO = M.CODIGO_FAMILIA AND KG.NUMERO = M.CODIGO_GRUPO)) D "
           " ORDER BY D.DESCRICAO_COMPLETA, D.CODIGO_PRODUTO";
}

// The delivery places are joined by customer, not by order, and DISTINCT folds repeated orders
// into one row. Setting 'F' filters by invoicing date, any other value or null by emission date.
// An order with a null situation is kept.
QString sqlCargaInicialCliente() {
    return "SELECT DISTINCT " + colunasRemessaCliente(OrigemCliente::CargaInicial) +
           "  FROM KAVRO_VEN.PEDIDO P "
           "  JOIN KAVRO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
           "  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) "
           "  LEFT JOIN KAVRO_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE "
           "  LEFT JOIN KAVRO_FIN.TIPO_CADASTRO TP ON TP.ID_TIPO_CADASTRO = C.ID_TIPO_CADASTRO "
           " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA "
           "   AND COALESCE(P.SITUACAO, '') <> 'C' "
           "   AND CASE WHEN PA.ROTEIRIZAR_PEDIDOS_FILTRO = 'F' THEN P.DATA_FATURAMENTO ELSE P.DATA_EMISSAO END "
           "       BETWEEN CAST(:DATA_FATURAMENTO_INICIAL AS TIMESTAMP) AND CAST(:DATA_FATURAMENTO_FINAL AS TIMESTAMP) "
           "   AND COALESCE(" + colunaDoLocal("UF") + ", '') <> '' "
           "   AND upper(" + colunaDoLocal("UF") + ") <> 'EX' "
           " ORDER BY RAZAO_SOCIAL, C.CODIGO_CLIENTE, ENDERECO, NUMERO, MUNICIPIO, BAIRRO, ESTADO, CEP";
}

// Each tick needs its own `par`, or families and groups of different ticks would combine. Rows are
// only added here, so pairs left from an earlier selection would still match.
void InsereParFamiliaGrupo(int par, qint64 familia, qint64 grupo) {
    platform::Query::execute("INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) "
                             "VALUES (:CHAVE_FAMILIA, :FAMILIA, :PAR), (:CHAVE_GRUPO, :GRUPO, :PAR)",
                             {{"CHAVE_FAMILIA", kChaveFamilias},
                              {"FAMILIA", familia},
                              {"CHAVE_GRUPO", kChaveGrupos},
                              {"GRUPO", grupo},
                              {"PAR", QString::number(par)}});
}

}  // namespace kavro::routing
