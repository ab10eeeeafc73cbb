/*
 * Builds the JSON trip document for Trafegus from the context's current load list, which must be
 * set beforehand. `documentoViagemTrafegus` checks the header query, opens the vehicle, driver,
 * company and last-stop queries, then walks the delivery places, nesting bills of lading in a
 * place and invoices in a bill. The queries live in the context under fixed names and are reopened
 * through `abre`, so nested levels need different names, and a level's rows must be read before
 * its next reopening.
 */
#include "monitoring/trafegus/DocumentoViagemTrafegus.h"

#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/trafegus/OperacoesTrafegusCadastros.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

#include <functional>

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;

// Every query of the trip takes the load list and its company (0: any company).
#define ROMANEIO_DO_CONTEXTO                              \
    " r.sequencial_romaneio = :sequencial_romaneio "      \
    " AND (CAST(:codigo_empresa AS integer) = 0 OR r.codigo_empresa = :codigo_empresa) "

// The inner join means that a load list without a vehicle gives no row, and the document then
// carries an empty `veiculos` list.
const char* const kSqlVeiculo =
    "SELECT e.numero_placa AS placa, e.uf_placa "
    "  FROM kavro_ven.romaneio r "
    "  JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo "
    " WHERE" ROMANEIO_DO_CONTEXTO;

// The entity is joined with LEFT so that a driver without one still gives a row, with a null
// `cpf_moto`.
const char* const kSqlMotorista =
    "SELECT f.nome AS motorista_nome, ent.cpf_cnpj AS cpf_moto "
    "  FROM kavro_ven.romaneio r "
    "  JOIN kavro_rh.funcionario f ON f.codigo_funcionario = r.codigo_motorista "
    "  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = f.id_entidade "
    " WHERE" ROMANEIO_DO_CONTEXTO;

// The company's own customer row (same CNPJ) gives the origin's coordinates; the lowest code
// when there are several.
const char* const kSqlOrigem =
    "SELECT emp.nome_fantasia, emp.endereco, emp.cep, emp.numero, emp.bairro, emp.cidade, emp.uf, "
    "       c.latitude AS refe_latitude, c.longitude AS refe_longitude, c.codigo_cliente "
    "  FROM kavro_ven.romaneio r "
    "  JOIN kavro_fis.empresa emp ON emp.codigo_empresa = r.codigo_empresa "
    "  LEFT JOIN kavro_fin.cliente c ON c.cgc = emp.cgc "
    " WHERE" ROMANEIO_DO_CONTEXTO
    " ORDER BY c.codigo_cliente LIMIT 1";

// The place of each order of the load list: its customer is the remittance customer when it has
// one; its address the order's delivery place when it has one, else the customer's own. Places
// abroad are not delivery stops of the trip.
#define PONTOS_DO_ROMANEIO                                                                                  \
    "WITH pontos AS ("                                                                                      \
    " SELECT p.sequencial_pedido, p.ordem_carregamento, c.codigo_cliente, c.nome_fantazia, c.cgc, "         \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.endereco ELSE le.endereco END AS rua, "   \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.numero ELSE le.numero END AS numero, "    \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.bairro ELSE le.bairro END AS bairro, "    \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.cidade ELSE le.cidade END AS cidade, "    \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.uf ELSE le.uf END AS uf, "                \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.cep ELSE le.cep END AS cep, "             \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.codigo_cidade ELSE le.codigo_cidade END " \
    "          AS codigo_cidade, "                                                                          \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.latitude ELSE le.latitude END AS latitude, " \
    "        CASE WHEN le.sequencial_local_entrega IS NULL THEN c.longitude ELSE le.longitude END "         \
    "          AS longitude "                                                                               \
    "   FROM kavro_ven.romaneio r "                                                                         \
    "   JOIN kavro_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio "                          \
    "   JOIN kavro_fin.cliente c ON c.codigo_cliente = COALESCE(p.codigo_cliente_remessa, p.codigo_cliente) " \
    "   LEFT JOIN kavro_fin.local_entrega le ON le.sequencial_local_entrega = p.sequencial_local_entrega "  \
    "  WHERE" ROMANEIO_DO_CONTEXTO " AND COALESCE(CASE WHEN le.sequencial_local_entrega IS NULL THEN c.uf "    \
    "        ELSE le.uf END, '') <> 'EX') "

// Columns of a place as the service reads them: names without "Ç", "Ã", "Õ", cut to its field
// sizes, the CEP and the CNPJ in digits.
#define COLUNAS_DO_PONTO                                                                           \
    " codigo_cliente, "                                                                            \
    " left(translate(nome_fantazia, 'ÇÃÕ', 'CAO'), 30) AS nome_fantasia, "                          \
    " numero, left(cidade, 30) AS municipio, left(bairro, 30) AS bairro, uf AS estado, "            \
    " kavro.so_numero(cep) AS cep, left(latitude, 10) AS latitude, left(longitude, 10) AS longitude, " \
    " left(translate(cgc, './-', ''), 14) AS cnpj, "                                               \
    " (SELECT ci.codigo_municipio_ibge FROM kavro_fin.cidade ci WHERE ci.id_cidade = codigo_cidade) "  \
    "   AS codigo_municipio_ibge "

// One row per customer and loading order. The street and number go together in at most 50
// characters, the street giving way.
const char* const kSqlLocais =
    PONTOS_DO_ROMANEIO
    ", limpos AS (SELECT DISTINCT ordem_carregamento, codigo_cliente, nome_fantazia, cgc, "
    "   COALESCE(trim(translate(rua, 'ÇÃÕ', 'CAO')), '') AS rua, COALESCE(trim(numero), '') AS num, numero, "
    "   bairro, cidade, uf, cep, codigo_cidade, latitude, longitude FROM pontos) "
    "SELECT" COLUNAS_DO_PONTO ", "
    " CASE WHEN length(rua) + 1 + length(num) > 50 THEN left(rua, greatest(0, 49 - length(num))) ELSE rua END "
    "   || ',' || num AS endereco "
    "  FROM limpos ORDER BY ordem_carregamento NULLS LAST, codigo_cliente";

// The last stop of the round: the order loaded first.
const char* const kSqlUltimaEntrega =
    PONTOS_DO_ROMANEIO
    "SELECT" COLUNAS_DO_PONTO ", COALESCE(trim(translate(rua, 'ÇÃÕ', 'CAO')), '') AS endereco "
    "  FROM pontos ORDER BY ordem_carregamento NULLS LAST, sequencial_pedido LIMIT 1";

// Starts at FROM and ends inside the WHERE, so a query puts its own select list before it and may
// add AND conditions and an ORDER BY after it. A bill linked to several invoices comes out on
// several rows, so the query must also reduce the repeats, as DISTINCT or LIMIT 1 do.
#define CONHECIMENTOS_DO_ROMANEIO                                                         \
    "  FROM kavro_mat.nota_saida ns "                                                     \
    "  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "      \
    "  JOIN kavro_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido "            \
    "  JOIN kavro_fis.cte_viagem_pedido cvp ON cvp.sequencial_nota_saida = ns.sequencial_nota_saida " \
    "  JOIN kavro_fis.cte_viagem cv ON cv.id_cte_viagem = cvp.id_cte_viagem "             \
    "  JOIN kavro_fis.cte cte ON cte.id_cte = cv.id_cte "                                 \
    " WHERE" ROMANEIO_DO_CONTEXTO " AND cte.situacao = 'A' "

// The active bills of lading of one customer's invoices in the load list.
const char* const kSqlConhecimentos =
    "SELECT DISTINCT cte.numero_documento, cte.valor_prestacao_servico_total, cte.id_cte "
    CONHECIMENTOS_DO_ROMANEIO
    " AND COALESCE(p.codigo_cliente_remessa, p.codigo_cliente) = :codigo_cliente "
    " ORDER BY cte.numero_documento, cte.id_cte";

// Sorted by loading order and then order number, as in `kSqlUltimaEntrega`. With loading orders 2,
// 1 and null, each having a bill, a bill of order 1 is taken; the document number and then the id
// settle which one.
const char* const kSqlConhecimentoUltimaEntrega =
    "SELECT cte.numero_documento, cte.valor_prestacao_servico_total, cte.id_cte "
    CONHECIMENTOS_DO_ROMANEIO
    " ORDER BY p.ordem_carregamento NULLS LAST, p.sequencial_pedido, cte.numero_documento, cte.id_cte LIMIT 1";

// The electronic invoices of one bill, within the load list.
const char* const kSqlNotasDoConhecimento =
    "SELECT nf.numero_documento AS vnfi_numero, ns.sequencial_pedido AS vnfi_pedido, nf.valor_total AS vnfi_valor "
    "  FROM kavro_fis.cte_viagem cv "
    "  JOIN kavro_fis.cte_viagem_pedido cvp ON cvp.id_cte_viagem = cv.id_cte_viagem "
    "  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = cvp.sequencial_nota_saida "
    "  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio "
    "  JOIN kavro_nfe.nota_fiscal nf ON nf.id_nota_fiscal = ns.id_nota_fiscal "
    " WHERE cv.id_cte = :id_cte AND" ROMANEIO_DO_CONTEXTO
    " ORDER BY ns.sequencial_nota_saida";

// The context's query of this name, made on first use, opened for its load list.
platform::DataSet* abre(ContextoMonitoramento& contexto, const char* nome, const char* sql,
                        const std::function<void(platform::DataSet&)>& outros = {}) {
    // One query object per name: opening a name again replaces the rows an earlier pointer showed.
    // Places, bills and invoices are read in nested loops, so sharing a name between them would
    // disturb the outer loop.
    platform::DataSet* dados = &contexto.consultaNomeada(QString::fromLatin1(nome), QString::fromUtf8(sql));
    dados->close();
    dados->setParam(":codigo_empresa", contexto.vCodigoEmpresa);
    dados->setParam(":sequencial_romaneio", static_cast<qint64>(contexto.vSequencialRomaneio));
    // Extra parameters go in before `open`, which runs the statement. When `outros` is omitted it
    // is an empty function, and calling it would throw, hence the test.
    if (outros) outros(*dados);
    dados->open();
    dados->first();
    return dados;
}

QString campo(const platform::DataSet* dados, const char* coluna) {
    return textoCampoOuVazio(dados, QString::fromLatin1(coluna));
}

// Each bill with its invoices.
Json conhecimentos(ContextoMonitoramento& contexto, platform::DataSet* bills) {
    // An explicit array, so that a list without elements is written as `[]`; a default-made value
    // would be `null`.
    Json lista = Json::array();
    for (bills->first(); !bills->eof(); bills->next()) {
        Json conhecimento = Json::object();
        conhecimento["vlco_numero"] = textoJson(campo(bills, "numero_documento"));
        conhecimento["vlco_valor"] = textoJson(campo(bills, "valor_prestacao_servico_total"));
        // Read before the invoice query is opened. The lambda may hold it by reference because
        // `abre` runs the lambda before returning.
        const QVariant idCte = bills->field("id_cte");
        platform::DataSet* notas = abre(contexto, "Q_NFeConhecimentosTrafegus", kSqlNotasDoConhecimento,
                                        [&](platform::DataSet& d) { d.setParam(":id_cte", idCte); });
        Json notasFiscais = Json::array();
        for (; !notas->eof(); notas->next()) {
            Json nota = Json::object();
            nota["vnfi_numero"] = textoJson(campo(notas, "vnfi_numero"));
            nota["vnfi_pedido"] = textoJson(campo(notas, "vnfi_pedido"));
            nota["vnfi_valor"] = textoJson(campo(notas, "vnfi_valor"));
            notasFiscais.push_back(std::move(nota));
        }
        // The key is set even for a bill without electronic invoices, which then carries an empty
        // list.
        conhecimento["notas_fiscais"] = std::move(notasFiscais);
        lista.push_back(std::move(conhecimento));
    }
    return lista;
}

// The columns a place's row names differently: the company's, the delivery points'.
struct ColunasLocal {
    // Filled by position in the order city, state, latitude, longitude. The four members share one
    // type, so two swapped column names would still compile and put values under the wrong keys.
    const char* cidade;
    const char* estado;
    const char* latitude;
    const char* longitude;
};

// A place of the trip, from the company's row or a delivery point's.
Json local(const platform::DataSet* linha, const ColunasLocal& c) {
    // `ordered_json` writes the keys in the order they are assigned. The row must bring the shared
    // columns under these names, which is why the delivery queries alias `nome_fantazia` as
    // `nome_fantasia` and the street as `endereco`.
    Json o = Json::object();
    o["vloc_descricao"] = textoJson(campo(linha, "nome_fantasia"));
    o["logradouro"] = textoJson(campo(linha, "endereco"));
    o["complemento"] = "";
    o["cep"] = textoJson(campo(linha, "cep"));
    o["numero"] = textoJson(campo(linha, "numero"));
    o["bairro"] = textoJson(campo(linha, "bairro"));
    o["cida_descricao_ibge"] = textoJson(campo(linha, c.cidade));
    o["sigla_estado"] = textoJson(campo(linha, c.estado));
    o["pais"] = "";
    o["refe_latitude"] = textoJson(campo(linha, c.latitude));
    o["refe_longitude"] = textoJson(campo(linha, c.longitude));
    return o;
}

// A delivery place or the destination: the city goes by its code.
Json local(const platform::DataSet* ponto) {
    // These are the aliases of `COLUNAS_DO_PONTO`; the company's row calls its state `uf` instead.
    return local(ponto, {"codigo_municipio_ibge", "estado", "latitude", "longitude"});
}

// The origin: the company, whose city goes by its name.
Json origem(const platform::DataSet* empresa) {
    return local(empresa, {"cidade", "uf", "refe_latitude", "refe_longitude"});
}

}  // namespace

QString dataPrevisaoTrafegus(const QDateTime& instante) {
    const int deslocamento = instante.offsetFromUtc();
    // The sign is written apart because division and remainder would both keep it: -12600 seconds
    // would give -3 and -30. The absolute value gives 210 minutes, then 3 and 30, written
    // `-03:30`. An offset of 0 gives `+00:00`.
    const int minutos = (deslocamento < 0 ? -deslocamento : deslocamento) / 60;
    return instante.date().toString(u"yyyy-MM-dd") + 'T' + instante.time().toString(u"HH:mm:ss.zzz") +
           (deslocamento < 0 ? '-' : '+') + QString::number(minutos / 60).rightJustified(2, '0') + ':' +
           QString::number(minutos % 60).rightJustified(2, '0');
}

// This is also the text of the error `documentoViagemTrafegus` throws, so a caller that tests
// first can show the same words.
QString textoSemCabecalhoViagem(const ContextoMonitoramento& contexto) {
    return "Romaneio " + numeroCurto(contexto.vSequencialRomaneio) +
           " sem notas fiscais ativas: a viagem não pode ser enviada à Trafegus.";
}

// Makes the same header call as `documentoViagemTrafegus`, so both judge a load list by the same
// rows. The document asks again, so a header that became empty in between still raises there.
bool possuiCabecalhoViagemTrafegus(ContextoMonitoramento& contexto) {
    return !inserirViagemTrafegus(contexto, true)->isEmpty();
}

// Throws `AppError` on an empty header before the other queries are opened. It moves the cursors
// of the context's named queries and reloads `Q_Romaneio`, so a caller cannot count on a position
// it held in them.
Json documentoViagemTrafegus(ContextoMonitoramento& contexto) {
    platform::DataSet* cabecalho = inserirViagemTrafegus(contexto, true);
    if (cabecalho->isEmpty()) throw AppError(textoSemCabecalhoViagem(contexto));
    cabecalho->first();
    platform::DataSet* veiculos = abre(contexto, "Q_VeiculoTrafegus", kSqlVeiculo);
    platform::DataSet* motoristas = abre(contexto, "Q_MotoristaTrafegus", kSqlMotorista);
    platform::DataSet* empresa = abre(contexto, "Q_OrigemEmpresaTrafegus", kSqlOrigem);
    platform::DataSet* ultima = abre(contexto, "Q_ClienteUltimaEntregaTrafegus", kSqlUltimaEntrega);
    // Reloads `Q_Romaneio` for this load list, since the route read from it below must belong to
    // the same trip as the other queries.
    contexto.CarregaDadosRomaneio(contexto.vCodigoEmpresa, contexto.vSequencialRomaneio);

    Json viagem = Json::object();
    viagem["viag_codigo_externo"] = textoJson(campo(cabecalho, "viag_codigo_externo"));
    viagem["viag_ttra_codigo"] = textoJson(campo(cabecalho, "viag_ttra_codigo"));
    viagem["viag_pgpg_codigo"] = textoJson(campo(cabecalho, "viag_pgpg_codigo"));
    viagem["documento_transportador"] = textoJson(campo(cabecalho, "documento_transportador"));
    viagem["viag_valor_carga"] = textoJson(comPontoDecimal(cabecalho->field("viag_valor_carga")));
    Json listaVeiculos = Json::array();
    // The double braces make an entry an object, `{"placa": ...}`; single braces would make it a
    // plain array of two texts.
    for (; !veiculos->eof(); veiculos->next()) listaVeiculos.push_back({{"placa", textoJson(campo(veiculos, "placa"))}});
    viagem["veiculos"] = std::move(listaVeiculos);
    Json listaMotoristas = Json::array();
    for (; !motoristas->eof(); motoristas->next())
        listaMotoristas.push_back({{"cpf_moto", textoJson(campo(motoristas, "cpf_moto"))}});
    viagem["motoristas"] = std::move(listaMotoristas);
    // Read once, so both forecasts count from the same instant. At 14:00 on the 10th, 600 seconds
    // give a start at 14:10 that day and 24 hours an end at 14:00 on the 11th, if the offset does
    // not change in between.
    const QDateTime agora = platform::dialogs().localNow();
    viagem["viag_previsao_inicio"] = textoJson(dataPrevisaoTrafegus(agora.addSecs(600)));
    viagem["viag_previsao_fim"] = textoJson(dataPrevisaoTrafegus(agora.addSecs(24 * 3600)));
    viagem["coordenadas"] = textoJson(campo(contexto.Q_Romaneio, "polyline_roteirizador"));
    viagem["origem"] = origem(empresa);

    platform::DataSet* locais = abre(contexto, "Q_LocalEntregaTrafegus", kSqlLocais);
    Json listaLocais = Json::array();
    for (; !locais->eof(); locais->next()) {
        Json o = local(locais);
        // Bills are looked up by customer, not by order. Their query prefers the remittance
        // customer just as the places' query does; with different rules, an order with such a
        // customer would not match its own bills.
        const QVariant cliente = locais->field("codigo_cliente");
        platform::DataSet* bills = abre(contexto, "Q_ConhecimentosTrafegus", kSqlConhecimentos,
                                        [&](platform::DataSet& d) { d.setParam(":codigo_cliente", cliente); });
        // Without bills the key is left out altogether, not sent as an empty list.
        if (!bills->isEmpty()) o["conhecimentos"] = conhecimentos(contexto, bills);
        listaLocais.push_back(std::move(o));
    }
    viagem["locais"] = std::move(listaLocais);

    // The last stop is picked from the same places as `locais`, so its customer appears there too:
    // the destination repeats a stop and does not replace it.
    Json destino = local(ultima);
    platform::DataSet* billUltima =
        abre(contexto, "Q_ConhecimentoUltimaEntregaTrafegus", kSqlConhecimentoUltimaEntrega);
    // The invoice query is reopened under the same name here, which works because the loop over
    // the places has ended.
    if (!billUltima->isEmpty()) destino["conhecimentos"] = conhecimentos(contexto, billUltima);
    viagem["destino"] = std::move(destino);

    Json documento = Json::object();
    // The trip travels in a list of one. `Json::array` is spelled out because bare braces round a
    // single value may be taken as that value itself, depending on the compiler.
    documento["viagem"] = Json::array({std::move(viagem)});
    return documento;
}

QString textoDocumentoViagemTrafegus(const Json& documento) {
    // Indents by two spaces. `dump` returns UTF-8, which `fromStdString` expects, and throws when
    // a text in the document is not valid UTF-8.
    return QString::fromStdString(documento.dump(2));
}

}  // namespace kavro::monitoring
