/*
 * Supplies the rows from which a billed trip is sent to Ravex: the trip, its deliveries, its
 * invoices and the items of one invoice. The query functions only fetch a named data set from the
 * context, while the opening functions bind the load list and company and run it. Trip, deliveries
 * and invoices are opened together, but items are opened for one invoice at a time. Parameters are
 * read from the context at opening, so a change of load list or a newly stored id shows only after
 * another opening. Key searches then move the current row within an open data set.
 */
#include "monitoring/ravex/ConsultasViagemFaturada.h"

#include "monitoring/core/ContextoMonitoramento.h"
#include "platform/DataSet.h"

#include <cmath>

namespace kavro::monitoring {

namespace {

// The load list of the context, not cancelled (a null situation is not cancelled).
#define KAVRO_ROMANEIO_DO_CONTEXTO                                                    \
    "r.sequencial_romaneio = :sequencial_romaneio "                                   \
    "AND (CAST(:codigo_empresa AS integer) = 0 OR r.codigo_empresa = :codigo_empresa) " \
    "AND COALESCE(r.situacao, ' ') <> 'C'"

// The single configuration row is part of the join: without it there is no trip. The totals are
// those of the load list's outgoing invoices, summed once each.
const char* const kSqlViagemFaturada = R"SQL(
SELECT r.*,
       r.sequencial_romaneio AS identificador,
       r.data_saida AS estimativainicio,
       r.data_saida + interval '1 day' AS estimativafim,
       0 AS temperaturaminima,
       0 AS temperaturamaxima,
       'DIS' AS tipo,
       ns.peso_bruto AS pesobrutototal,
       ns.peso_liquido AS pesoliquidototal,
       ns.valor_total AS valor,
       ns.quantidade_volumes AS quantidadecaixas,
       r.km_final AS kmestimado,
       0 AS possuemordemespecial, 0 AS divisaoempresarial, 0 AS origemid, 0 AS destinoid,
       0 AS tabelafreteid, 0 AS motoristaid, 0 AS viagemplanejadaid, 0 AS projetoid,
       pa.id_embarcador_ravex,
       pa.id_empresa_ravex AS unidadeid,
       pr.id_integracao_ravex AS cooperativaid,
       pr.id_integracao_ravex AS transportadoraid,
       eq.id_integracao_ravex AS veiculoid,
       COALESCE(r.id_viagem_monitoramento, '0') AS id_monitoramento
  FROM kavro_ven.romaneio r
  JOIN kavro_fis.empresa em ON em.codigo_empresa = r.codigo_empresa
  CROSS JOIN kavro.config_kavro ck
  LEFT JOIN kavro_fro.equipamento eq ON eq.codigo_equipamento = r.codigo_veiculo
  LEFT JOIN kavro_fro.proprietario pr ON pr.codigo_proprietario = eq.codigo_proprietario
  LEFT JOIN kavro_ven.parametros pa ON pa.codigo_empresa = r.codigo_empresa
  LEFT JOIN (SELECT n.sequencial_romaneio, sum(n.peso_bruto) AS peso_bruto, sum(n.peso_liquido) AS peso_liquido,
                    sum(n.valor_total) AS valor_total, sum(n.quantidade_volumes) AS quantidade_volumes
               FROM kavro_mat.nota_saida n
              WHERE n.sequencial_romaneio = :sequencial_romaneio
              GROUP BY n.sequencial_romaneio) ns ON ns.sequencial_romaneio = r.sequencial_romaneio
 WHERE )SQL" KAVRO_ROMANEIO_DO_CONTEXTO R"SQL(
   AND COALESCE(r.transbordo_carga, 0) = 0
   AND NOT EXISTS (SELECT 1
                     FROM kavro_ven.pedido p
                     JOIN kavro_mat.nota_saida n ON n.sequencial_pedido = p.sequencial_pedido
                     JOIN kavro_mat.nota_devolucao d ON d.sequencial_nota_saida = n.sequencial_nota_saida
                    WHERE p.sequencial_romaneio = r.sequencial_romaneio)
)SQL";

// Place values fall back on the customer's; the city reads "city/state" even when one is missing.
const char* const kSqlEntregas = R"SQL(
SELECT row_number() OVER (ORDER BY p.ordem_carregamento DESC, p.sequencial_pedido DESC) AS sequencia,
       1 AS quantidadeestimadanotasfiscais,
       COALESCE(le.latitude, c.latitude) AS latitude,
       COALESCE(le.longitude, c.longitude) AS longitude,
       CAST(NULL AS timestamp) AS dataestimadainicioentrega,
       CAST(NULL AS timestamp) AS dataestimadafimentrega,
       CAST(NULL AS timestamp) AS agendamentodatahora,
       ns.peso_bruto,
       ns.peso_liquido,
       0 AS cubagem,
       tc.descricao AS tipocliente,
       concat(COALESCE(le.cidade, c.cidade), '/', COALESCE(le.uf, c.uf)) AS cidade,
       COALESCE(le.bairro, c.bairro) AS bairro,
       c.id_integracao_ravex AS pontoreferenciaid,
       p.sequencial_pedido,
       p.id_entrega_monitoramento
  FROM kavro_ven.pedido p
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio
  LEFT JOIN kavro_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
  LEFT JOIN kavro_fin.tipo_cliente tc ON tc.sequencial_tipo_cliente = c.sequencial_tipo_cliente
  LEFT JOIN kavro_fin.local_entrega le ON le.sequencial_local_entrega = p.sequencial_local_entrega
  LEFT JOIN (SELECT n.sequencial_pedido, sum(n.peso_bruto) AS peso_bruto, sum(n.peso_liquido) AS peso_liquido
               FROM kavro_mat.nota_saida n
              WHERE n.sequencial_pedido IN (SELECT p2.sequencial_pedido FROM kavro_ven.pedido p2
                                             WHERE p2.sequencial_romaneio = :sequencial_romaneio)
              GROUP BY n.sequencial_pedido) ns ON ns.sequencial_pedido = p.sequencial_pedido
 WHERE )SQL" KAVRO_ROMANEIO_DO_CONTEXTO R"SQL(
 ORDER BY p.ordem_carregamento DESC, p.sequencial_pedido DESC
)SQL";

// One row per active invoice of an order on the load list. An invoice reached by two outgoing
// invoices, or with two active transport documents, still gives one row with its own values: the
// first outgoing invoice and the last transport document.
const char* const kSqlNotasFiscais = R"SQL(
SELECT * FROM (
  SELECT DISTINCT ON (nf.id_nota_fiscal)
         1 AS "Sequencia",
         'E' AS "tipoOcorrencia",
         nf.numero_documento AS numero,
         nf.serie,
         nf.peso_bruto AS "pesoBruto",
         nf.peso_liquido AS "pesoLiquido",
         nf.valor_total AS valor,
         nf.quantidade_volumes AS "quantidadeCaixas",
         nf.quantidade_volumes AS "quantidadeEstimadaItens",
         ct.numero_documento AS "numeroCte",
         ct.data_emissao AS "dataEmissaoCte",
         COALESCE(ct.valor_total_carga, 0) AS "valorCte",
         pa.id_embarcador_ravex AS "remetendeId",
         r.id_viagem_monitoramento,
         ns.sequencial_nota_saida,
         p.id_entrega_monitoramento AS "numeroPedido",
         nf.id_integracao_monitoramento AS id_monitoramento_nota,
         nf.id_nota_fiscal
    FROM kavro_mat.nota_saida ns
    JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal AND nf.situacao = 'A'
    JOIN kavro_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido
                           AND p.sequencial_romaneio = ns.sequencial_romaneio
    JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
    LEFT JOIN kavro_ven.parametros pa ON pa.codigo_empresa = r.codigo_empresa
    LEFT JOIN (SELECT cvp.sequencial_nota_saida, c.numero_documento, c.data_emissao, c.valor_total_carga, c.id_cte
                 FROM kavro_fis.cte_viagem_pedido cvp
                 JOIN kavro_fis.cte_viagem cv ON cv.id_cte_viagem = cvp.id_cte_viagem
                 JOIN kavro_fis.cte c ON c.id_cte = cv.id_cte AND c.situacao = 'A') ct
           ON ct.sequencial_nota_saida = ns.sequencial_nota_saida
   WHERE )SQL" KAVRO_ROMANEIO_DO_CONTEXTO R"SQL(
   ORDER BY nf.id_nota_fiscal, ns.sequencial_nota_saida, ct.id_cte DESC
) notas
 ORDER BY sequencial_nota_saida, id_nota_fiscal
)SQL";

// An item whose product is missing is still listed (with no product id), so it is never left
// out of a send without a word.
const char* const kSqlItensNotasFiscais = R"SQL(
SELECT row_number() OVER (ORDER BY i.id_item_nota) AS sequencia,
       row_number() OVER (ORDER BY i.id_item_nota) AS prioridade,
       i.codigo_produto AS referenciaitem,
       i.descricao AS descricaoitem,
       i.unidade_medida AS unidade,
       i.valor_unitario AS valorunitario,
       i.quantidade_volumes AS quantidade,
       CASE WHEN i.unidade_medida = 'KG' THEN i.quantidade ELSE i.quantidade * pr.peso_bruto END AS pesobruto,
       CASE WHEN i.unidade_medida = 'KG' THEN i.quantidade ELSE i.quantidade * pr.peso_bruto END AS pesoliquido,
       i.id_item_nota,
       i.id_integracao_monitoramento,
       i.id_nota_fiscal,
       pr.id_integracao_ravex AS "produtoId"
  FROM kavro_nfe.item_nota i
  LEFT JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE i.id_nota_fiscal = :id_nota_fiscal
   AND EXISTS (SELECT 1
                 FROM kavro_mat.nota_saida ns
                 JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
                WHERE ns.id_nota_fiscal = i.id_nota_fiscal
                  AND )SQL" KAVRO_ROMANEIO_DO_CONTEXTO R"SQL()
 ORDER BY i.id_item_nota
)SQL";

#undef KAVRO_ROMANEIO_DO_CONTEXTO

// The context owns the data set and callers share it by name, so a row made current by one caller
// is the row the next one reads. The result is not to be deleted.
platform::DataSet* doContexto(ContextoMonitoramento& contexto, const char* nome, const char* sql) {
    return &contexto.consultaNomeada(QString::fromLatin1(nome), QString::fromUtf8(sql));
}

// Fits the queries whose parameters are just the load list and the company. The data set is closed
// first so that the new values take effect in a fresh run, which also discards the previous row
// position.
void abreDoRomaneioViagemFaturada(ContextoMonitoramento& contexto, platform::DataSet* dados) {
    dados->close();
    // The cast binds a whole number, dropping any fraction, for the comparison with the load
    // list's key.
    dados->setParam(QStringLiteral(":sequencial_romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio));
    // With company 0 the first half of the SQL condition is already true and the load list's
    // company is not compared; with 3, the load list must belong to company 3.
    dados->setParam(QStringLiteral(":codigo_empresa"), contexto.vCodigoEmpresa);
    dados->open();
    dados->first();
}

}  // namespace

// An empty result is how enviaViagemRavex learns that the load list cannot go as a billed trip.
// The invoice totals are grouped before they are joined, so two invoices of 500 and 700 kg give
// one row with 1200. A load list without invoices keeps its row, with null totals.
platform::DataSet* consultaViagemFaturada(ContextoMonitoramento& contexto) {
    return doContexto(contexto, "Q_ViagemFaturada", kSqlViagemFaturada);
}
// The numbering and the final sort use the same order, so `sequencia` matches the row's position:
// loading positions 1, 2 and 3 become deliveries 3, 2 and 1. On a tie the higher order number
// comes first. The trip's transshipment and return conditions are not repeated here, so rows in
// this query do not show that the trip may be sent.
platform::DataSet* consultaEntregas(ContextoMonitoramento& contexto) {
    return doContexto(contexto, "Q_Entregas", kSqlEntregas);
}
// DISTINCT ON keeps the first row of the inner sort. If invoice 50 is reached by outgoing invoices
// 7 and 9, and 7 has documents 3 and 4, the row kept is 7 with document 4. That inner sort has to
// begin with the invoice id, which is why an outer one puts the result back in outgoing invoice
// order.
platform::DataSet* consultaNotasFiscais(ContextoMonitoramento& contexto) {
    return doContexto(contexto, "Q_NotasFiscais", kSqlNotasFiscais);
}
// The load list is tested with EXISTS rather than a join, so an invoice reached by two outgoing
// invoices does not list its items twice. An item measured in 'KG' takes its quantity as its
// weight; otherwise the quantity is multiplied by the product's weight, so 10 units at 2.5 give
// 25. If the product is missing, that multiplication gives null.
platform::DataSet* consultaItensNotasFiscais(ContextoMonitoramento& contexto) {
    return doContexto(contexto, "Q_ItensNotasFiscais", kSqlItensNotasFiscais);
}

// All three run even when the trip comes back empty, so the trip has to be tested before the other
// rows are used. The item query is left alone and still holds the invoice it was last opened for.
// Callers looping over these rows must copy the keys first, because reopening moves the current
// row.
void abreViagemFaturada(ContextoMonitoramento& contexto) {
    abreDoRomaneioViagemFaturada(contexto, consultaViagemFaturada(contexto));
    abreDoRomaneioViagemFaturada(contexto, consultaEntregas(contexto));
    abreDoRomaneioViagemFaturada(contexto, consultaNotasFiscais(contexto));
}

// The invoice must belong to the load list now in the context, or the result is empty. This query
// has a third parameter, so it is bound here and not through the shared helper.
void abreItensNotaFiscal(ContextoMonitoramento& contexto, const QVariant& idNotaFiscal) {
    platform::DataSet* itens = consultaItensNotasFiscais(contexto);
    itens->close();
    // A null id stays null and matches no item; converted directly it would become 0 and search
    // for an invoice numbered 0.
    itens->setParam(QStringLiteral(":id_nota_fiscal"), idNotaFiscal.isNull() ? QVariant() : QVariant(idNotaFiscal.toLongLong()));
    itens->setParam(QStringLiteral(":sequencial_romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio));
    itens->setParam(QStringLiteral(":codigo_empresa"), contexto.vCodigoEmpresa);
    itens->open();
    itens->first();
}

// Scans from the first row and stops at the first match, so duplicates resolve to the earliest
// row. When nothing matches, the current row stays where it was, and a caller must check the
// result before reading fields.
bool posicionaEm(platform::DataSet& dados, const QString& coluna, double valor) {
    if (!dados.isOpen()) return false;
    // Keys travel through the context as doubles, so the value is rounded to the nearest whole
    // number: 1203.9999999 finds 1204, where a plain cast would look for 1203.
    const qint64 procurado = std::llround(valor);
    for (int linha = 0; linha < dados.rowCount(); ++linha) {
        const QVariant v = dados.value(linha, coluna);
        // A null converts to 0, so without the null test a search for 0 would stop at a row that
        // has no key.
        if (!v.isNull() && v.toLongLong() == procurado) {
            dados.setCurrentRow(linha);
            return true;
        }
    }
    return false;
}

}  // namespace kavro::monitoring
