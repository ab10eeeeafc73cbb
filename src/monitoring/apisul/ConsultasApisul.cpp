/*
 * Opens the database rows that describe one romaneio: its status, header, vehicle plates, driver
 * and stops, plus the code of an operation type. The romaneio queries go through abreDoRomaneio,
 * which takes both keys from the context, so the caller must have set vCodigoEmpresa and
 * vSequencialRomaneio beforehand. Each function returns a reference to a named data set held by
 * the context and placed on its first row. Opening the same query again reloads that same set, so
 * values still needed from the earlier rows must be read before that.
 */
#include "monitoring/apisul/ConsultasApisul.h"

#include "monitoring/core/StatusRomaneio.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "platform/DataSet.h"

namespace kavro::monitoring {

namespace {

// The LEFT JOINs keep the romaneio when it has no carrier; transportadora_cnpj is then null. The
// id_tipo_operacao_transp of this row is the kind of key that abreTipoOperacaoApisul takes.
const char* const kSqlRomaneioApisul =
    "SELECT r.data_saida, r.horario_saida, r.observacoes, t.cgc AS transportadora_cnpj, r.id_tipo_operacao_transp "
    "FROM kavro_ven.romaneio r "
    "LEFT JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora "
    "LEFT JOIN kavro_fis.empresa em ON em.codigo_empresa = r.codigo_empresa "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio";

// A null id finds no row, since an SQL comparison with null is not true.
const char* const kSqlTipoOperacaoApisul =
    "SELECT codigo_integracao_apisullog FROM kavro_ven.tipo_operacao_transp "
    "WHERE id_tipo_operacao_transp = :id_tipo_operacao_transp";

// The three plate columns turned into rows; a plate that is empty once cleaned is none.
const char* const kSqlVeiculoApisul =
    "SELECT v.placa, v.tipo, tf.descricao AS tipofrota, t.cgc AS transportadora_cnpj, e.rastreador, "
    "e.id_fabricante, e.id_tipo_comunicacao "
    "FROM kavro_ven.romaneio r "
    "JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo "
    "LEFT JOIN kavro_fro.tipo_frota tf ON tf.codigo_tipo = e.codigo_tipo "
    "LEFT JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora "
    "CROSS JOIN LATERAL (VALUES "
    "(1, 'PLACA_VEICULO', NULLIF(translate(r.placa_veiculo, ' -', ''), '')), "
    "(2, 'PLACA_CARRETA', NULLIF(translate(r.placa_carreta, ' -', ''), '')), "
    "(3, 'PLACA_CARRETA2', NULLIF(translate(r.placa_carreta2, ' -', ''), ''))) AS v(ordem, tipo, placa) "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio "
    "AND v.placa IS NOT NULL "
    "ORDER BY v.ordem";

// A romaneio without a registered driver gives no row. A driver without an entity still gives one,
// with a null cpf_cnpj_moto and tipomotorista 1, because the CASE then falls to its ELSE.
const char* const kSqlMotoristaApisul =
    "SELECT m.nome AS motorista_nome, e.cpf_cnpj AS cpf_cnpj_moto, "
    "CASE WHEN e.tipo_entidade = 'J' THEN 2 ELSE 1 END AS tipomotorista "
    "FROM kavro_ven.romaneio r "
    "JOIN kavro_rh.funcionario m ON m.codigo_funcionario = r.codigo_motorista "
    "LEFT JOIN kavro_ven.entidade e ON e.id_entidade = m.id_entidade "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio";

// The company, then the customers from the last loaded to the first. Each order's address comes
// from its delivery place when it has one, else from its customer (the consignee when set);
// orders abroad ("EX") are no stop. Orders of one customer, address and loading order make one
// stop with their invoices summed. The street is shortened so that street, comma and number fit
// in 50 characters, the number kept whole.
const char* const kSqlLocalEntregaApisul =
    "SELECT codigo_cliente, nome_fantasia, endereco, numero, municipio, estado, cep, projeto, tipo_carga, valor, "
    "ordem_carregamento FROM ("
    " SELECT 0 AS parte, em.codigo_empresa::bigint AS codigo_cliente, em.razao_social AS nome_fantasia, "
    " em.endereco, em.numero, em.cidade AS municipio, em.uf AS estado, em.cep, "
    " 'DEMAIS PERCURSOS'::text AS projeto, 'DIVERSOS'::text AS tipo_carga, CAST(NULL AS numeric) AS valor, "
    " CAST(NULL AS integer) AS ordem_carregamento "
    " FROM kavro_fis.empresa em WHERE em.codigo_empresa = :codigo_empresa "
    " UNION ALL "
    " SELECT 1, g.codigo_cliente, g.nome_fantasia, "
    " CASE WHEN length(g.rua) + 1 + length(g.num) > 50 "
    " THEN substr(g.rua, 1, greatest(least(length(g.rua), 49) - length(g.num), 0)) ELSE g.rua END || ',' || g.num, "
    " g.num, g.municipio, g.estado, g.cep, 'DEMAIS PERCURSOS', 'DIVERSOS', sum(g.valor), g.ordem "
    " FROM ("
    "  SELECT c.codigo_cliente, "
    "  substr(translate(c.razao_social, 'ÇÃÕ', 'CAO'), 1, 60) AS nome_fantasia, "
    "  COALESCE(trim(translate(CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.endereco ELSE c.endereco END, "
    "  'ÇÃÕ', 'CAO')), '') AS rua, "
    "  COALESCE(trim(CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.numero ELSE c.numero END), '') AS num, "
    "  substr(CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.cidade ELSE c.cidade END, 1, 30) AS municipio, "
    "  CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.uf ELSE c.uf END AS estado, "
    "  kavro.so_numero(CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.cep ELSE c.cep END) AS cep, "
    "  (SELECT sum(COALESCE(ns.valor_total, 0)) FROM kavro_mat.nota_saida ns "
    "   WHERE ns.sequencial_pedido = p.sequencial_pedido) AS valor, "
    "  p.ordem_carregamento AS ordem "
    "  FROM kavro_ven.pedido p "
    "  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.sequencial_romaneio "
    "  AND r.codigo_empresa = :codigo_empresa "
    "  JOIN kavro_fin.cliente c ON c.codigo_cliente = COALESCE(p.codigo_cliente_remessa, p.codigo_cliente) "
    "  LEFT JOIN kavro_fin.local_entrega le ON le.sequencial_local_entrega = p.sequencial_local_entrega "
    "  WHERE p.sequencial_romaneio = :sequencial_romaneio "
    "  AND upper(COALESCE(CASE WHEN le.sequencial_local_entrega IS NOT NULL THEN le.uf ELSE c.uf END, '')) <> 'EX'"
    " ) g "
    " GROUP BY g.codigo_cliente, g.nome_fantasia, g.rua, g.num, g.municipio, g.estado, g.cep, g.ordem"
    ") s ORDER BY ordem_carregamento DESC NULLS FIRST, parte, codigo_cliente, endereco";

// The context's data set of this name, made the first time it is asked for.
platform::DataSet& consultaDoContexto(ContextoMonitoramento& contexto, const char* nome, const char* sql) {
    // Sets are told apart by name, so each statement needs a name of its own. The SQL is read as
    // UTF-8 because the stops query contains accented letters.
    return contexto.consultaNomeada(QLatin1String(nome), QString::fromUtf8(sql));
}

// The set may still be open from an earlier call, so it is closed before the new values are bound,
// and they take effect on the open that follows. Each statement passed here must use both
// parameter names. The cast makes the romaneio number a 64-bit integer in the QVariant.
platform::DataSet& abreDoRomaneio(ContextoMonitoramento& contexto, const char* nome, const char* sql) {
    platform::DataSet& consulta = consultaDoContexto(contexto, nome, sql);
    consulta.close();
    consulta.setParam(QStringLiteral(":codigo_empresa"), contexto.vCodigoEmpresa);
    consulta.setParam(QStringLiteral(":sequencial_romaneio"), static_cast<qint64>(contexto.vSequencialRomaneio));
    consulta.open();
    consulta.first();
    return consulta;
}

}  // namespace

platform::DataSet& abreStatusSmp(ContextoMonitoramento& contexto) {
    return abreDoRomaneio(contexto, "Q_StatusSmpApisul", kSqlStatusRomaneio);
}

platform::DataSet& abreRomaneioApisul(ContextoMonitoramento& contexto) {
    return abreDoRomaneio(contexto, "Q_RomaneioApisul", kSqlRomaneioApisul);
}

// Repeats the close, bind, open and first sequence of abreDoRomaneio because it binds a single key
// from the caller in place of the two from the context.
platform::DataSet& abreTipoOperacaoApisul(ContextoMonitoramento& contexto, const QVariant& idTipoOperacao) {
    platform::DataSet& consulta = consultaDoContexto(contexto, "Q_TipoOPeracaoApisul", kSqlTipoOperacaoApisul);
    consulta.close();
    consulta.setParam(QStringLiteral(":id_tipo_operacao_transp"), idTipoOperacao);
    consulta.open();
    consulta.first();
    return consulta;
}

// Gives one row for each plate filled in, in the order vehicle, trailer, second trailer. The
// tracker columns come from the equipment of codigo_veiculo and are repeated on the trailer rows.
// That join is an inner one, so without registered equipment there is no row even when plates are
// present.
platform::DataSet& abreVeiculoApisul(ContextoMonitoramento& contexto) {
    return abreDoRomaneio(contexto, "Q_VeiculoApisul", kSqlVeiculoApisul);
}

platform::DataSet& abreMotoristaApisul(ContextoMonitoramento& contexto) {
    return abreDoRomaneio(contexto, "Q_MotoristaApisul", kSqlMotoristaApisul);
}

// The company row does not depend on the orders, so a filled result does not prove that there are
// stops. Loading orders 1, 2 and 3 come out as company, 3, 2, 1; stops without a loading order
// follow directly after the company. A stop whose orders have no invoice has a null valor. As for
// the street limit, 60 characters with a 4-character number exceed 50, so the street is cut to 49
// - 4 = 45, and 45 + 1 + 4 makes 50.
platform::DataSet& abreLocalEntregaApisul(ContextoMonitoramento& contexto) {
    return abreDoRomaneio(contexto, "Q_LocalEntregaApisul", kSqlLocalEntregaApisul);
}

}  // namespace kavro::monitoring
