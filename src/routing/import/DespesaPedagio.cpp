/*
 * Books one toll in steps that feed each other: the trip category is read, the load list's header
 * is updated or inserted, the company's supplier is found, and the item is written under the
 * header's control number. Problems that can be tolerated go through one helper that records and
 * counts them, after which the chain goes on with 0 or a null value. Two things break the chain: a
 * lost connection, which is thrown on, and a vehicle without an owner when a new header is needed.
 */
#include "routing/import/DespesaPedagio.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Session.h"

namespace kavro::routing {

using platform::Query;

namespace {

// Records a problem of the booking on the route and counts it.
void recusaDespesa(ImportacaoRotas& importacao, const RomaneioRota& romaneio, const QString& mensagem) {
    // Recording and counting are separate calls on the import, so both are made here to keep the
    // list and the count in step.
    importacao.registraInconsistencia(romaneio.sequencialRomaneio, 0, mensagem, romaneio.placa);
    importacao.contaInconsistencia();
}

// The company's trip category, supplier and expense type and the vehicle's owner are read once
// per import (`linhaFixa`): the import writes none of them. A missing one is still recorded
// on each route that needs it.
QVariant categoriaViagem(ImportacaoRotas& importacao, const RomaneioRota& romaneio, int codigoEmpresa) {
    // A missing parameter row and a NULL column end the same way: value(0) of an empty list is an
    // invalid QVariant, which also counts as null.
    const QVariant categoria = importacao
                                   .linhaFixa("SELECT p.id_categoria_viagem FROM KAVRO_VEN.parametros p "
                                              "WHERE p.codigo_empresa = :codigo_empresa",
                                              {{"codigo_empresa", codigoEmpresa}})
                                   .value(0);
    if (!categoria.isNull()) return categoria;
    recusaDespesa(importacao, romaneio, "Não foi configurado a Categoria de Viagem no Parametros de Vendas.");
    // The 0 stands in for the category so that the header can still be attempted after the problem
    // is recorded.
    return 0;
}

// Finds the header by its load list; a null result means that there is none yet and decides
// between update and insert in gravaCabecalho.
QVariant controleDoRomaneio(double romaneio) {
    return Query::scalar("SELECT SEQUENCIAL_CONTROLE FROM KAVRO_FRO.LANCAMENTO_DESPESA "
                         "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                         {{"SEQUENCIAL_ROMANEIO", romaneio}});
}

// Needed only for a new header, because the update leaves the stored owner alone. Unlike a missing
// category or supplier, a missing owner has no substitute value and throws.
qint64 proprietarioDoVeiculo(ImportacaoRotas& importacao, const RomaneioRota& romaneio) {
    const QVariant dono = importacao
                              .linhaFixa("SELECT CODIGO_PROPRIETARIO FROM KAVRO_FRO.EQUIPAMENTO "
                                         "WHERE CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO LIMIT 1",
                                         {{"CODIGO_EQUIPAMENTO", romaneio.codigoVeiculo}})
                              .value(0);
    if (dono.isNull())
        throw AppError(QString("O veículo de placa %1 não tem proprietário cadastrado; a despesa de pedágio não "
                               "pode ser lançada.").arg(romaneio.placa));
    return dono.toLongLong();
}

// The expense header of the load list, written or brought up to date; its control number (none
// when the database refused a new header, recorded as the route's inconsistency).
QVariant gravaCabecalho(ImportacaoRotas& importacao, const RomaneioRota& romaneio, const RotaPathfind& rota,
                        const QVariant& categoria) {
    // These four values are shared by the update and the insert. The load list number serves as
    // the search key in the first and as a stored column in the second.
    const platform::Params comuns{{"CODIGO_EQUIPAMENTO", romaneio.codigoVeiculo},
                                  {"KM_FINAL", rota.distancia},
                                  {"QUANTIDADE_ENTREGA", rota.entregas},
                                  {"SEQUENCIAL_ROMANEIO", romaneio.sequencialRomaneio}};
    // Looking first keeps one header per load list: booking the same load list again changes the
    // header found here instead of adding a second one.
    const QVariant existente = controleDoRomaneio(romaneio.sequencialRomaneio);
    if (!existente.isNull()) {
        // The start date, owner and category keep their stored values; vehicle, distances, number
        // of deliveries and final date are replaced.
        Query atualiza("UPDATE KAVRO_FRO.LANCAMENTO_DESPESA SET CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO, "
                       "KM_INICIAL = 0, KM_FINAL = :KM_FINAL, DATA_FINAL_VIAGEM = date_trunc('day', kavro.sysdate()), "
                       "QUANTIDADE_ENTREGA = :QUANTIDADE_ENTREGA WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
        atualiza.bind(comuns).exec();
        return existente;
    }
    Query insere("INSERT INTO KAVRO_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO, "
                 "CODIGO_PROPRIETARIO, DATA_VIAGEM, DATA_FINAL_VIAGEM, QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, "
                 "SEQUENCIAL_ROMANEIO, ID_CATEGORIA_VIAGEM) VALUES (nextval('kavro_fro.sq_lancamento_despesa'), "
                 ":CODIGO_EQUIPAMENTO, :CODIGO_PROPRIETARIO, date_trunc('day', kavro.sysdate()), "
                 "date_trunc('day', kavro.sysdate()), :QUANTIDADE_ENTREGA, 0, :KM_FINAL, :SEQUENCIAL_ROMANEIO, "
                 ":ID_CATEGORIA_VIAGEM) RETURNING SEQUENCIAL_CONTROLE");
    insere.bind(comuns);
    // The owner is looked up before the try block below, so its AppError leaves this method and is
    // not recorded as a refused header.
    insere.bind({{"CODIGO_PROPRIETARIO", proprietarioDoVeiculo(importacao, romaneio)},
                 {"ID_CATEGORIA_VIAGEM", categoria}});
    try {
        insere.exec();
    } catch (const platform::ConexaoPerdida&) {
        // A lost connection is not a refusal of this row: nothing more could be written, so it
        // must pass the DbError handler and end the import.
        throw;
    } catch (const DbError& e) {
        recusaDespesa(importacao, romaneio, e.message());
        // The null control number tells the caller that no header was written; the reason is
        // already on the route.
        return QVariant();
    }
    return insere.next() ? insere.value(0) : QVariant();
}

// The company is matched to a supplier through the tax number of the supplier's entity. When
// several suppliers share it, the lowest code wins, so that the choice is repeatable: of 12 and
// 40, 12 is taken.
qint64 fornecedorDaEmpresa(ImportacaoRotas& importacao, const RomaneioRota& romaneio, int codigoEmpresa) {
    const QVariant fornecedor =
        importacao
            .linhaFixa("SELECT f.codigo_fornecedor FROM KAVRO_FIS.empresa emp, KAVRO_VEN.entidade et, "
                       "KAVRO_MAT.fornecedor f WHERE f.id_entidade = et.id_entidade AND et.cpf_cnpj = emp.cgc "
                       "AND emp.codigo_empresa = :codigo_empresa ORDER BY f.codigo_fornecedor LIMIT 1",
                       {{"codigo_empresa", codigoEmpresa}})
            .value(0);
    if (!fornecedor.isNull()) return fornecedor.toLongLong();
    recusaDespesa(importacao, romaneio, "Não Existe nenhuma Fornecedor vinculados a Empresa.");
    // As with the category, 0 lets the item be attempted after the problem is recorded.
    return 0;
}

void gravaItem(ImportacaoRotas& importacao, const RomaneioRota& romaneio, const QVariant& controle,
               double idTipoDespesaPedagio, double valor, qint64 fornecedor) {
    const QVariantList tipo = importacao.linhaFixa("SELECT TD.ID_GRUPO_DESPESA, TD.NECESSITA_APROVACAO "
                                                   "FROM KAVRO_FRO.TIPO_DESPESA TD "
                                                   "WHERE TD.SEQUENCIAL_TIPO_DESPESA = :SEQUENCIAL_TIPO_DESPESA",
                                                   {{"SEQUENCIAL_TIPO_DESPESA", idTipoDespesaPedagio}});
    // An expense type that is not found gives group 0 and needs no approval; this case is not
    // recorded as an inconsistency here.
    const qint64 grupo = tipo.isEmpty() ? 0 : tipo.value(0).toLongLong();
    // Only the value 1 asks for approval and stores the item as "P"; 0, NULL or a missing type
    // stores "A".
    const bool aprovacao = !tipo.isEmpty() && tipo.value(1).toInt() == 1;
    const platform::Params valores{{"SEQUENCIAL_CONTROLE", controle},
                                   {"SEQUENCIAL_TIPO_DESPESA", idTipoDespesaPedagio},
                                   {"VALOR_DESPESA", valor},
                                   {"ID_GRUPO_DESPESA", grupo},
                                   {"CODIGO_FORNECEDOR", fornecedor},
                                   {"SITUACAO_APROVACAO", QString(aprovacao ? "P" : "A")}};
    // The item of the toll type is brought up to date, or written when the header has none: one
    // statement, in which the insert sees whether the update found the item.
    try {
        // RETURNING 1 gives a row for an item that was updated, and NOT EXISTS then stops the
        // insert. With no item of this type under the header, the first part returns nothing and
        // the insert runs. Date and user are set in both branches, so an item booked again carries
        // those of the latest booking.
        Query grava("WITH ATUALIZADO AS (UPDATE KAVRO_FRO.ITEM_LANCAMENTO_DESPESA "
                    "SET DATA_OCORRENCIA = date_trunc('day', kavro.sysdate()), VALOR_DESPESA = :VALOR_DESPESA, "
                    "ID_GRUPO_DESPESA = :ID_GRUPO_DESPESA, ORIGEM = 'A', CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR, "
                    "SITUACAO_APROVACAO = :SITUACAO_APROVACAO, DATA_CRIACAO = kavro.sysdate(), "
                    "USUARIO_CRIACAO = session_user WHERE SEQUENCIAL_CONTROLE = :SEQUENCIAL_CONTROLE "
                    "AND SEQUENCIAL_TIPO_DESPESA = :SEQUENCIAL_TIPO_DESPESA RETURNING 1) "
                    "INSERT INTO KAVRO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
                    "SEQUENCIAL_TIPO_DESPESA, DATA_OCORRENCIA, VALOR_DESPESA, ID_GRUPO_DESPESA, ORIGEM, "
                    "CODIGO_FORNECEDOR, SITUACAO_APROVACAO, DATA_CRIACAO, USUARIO_CRIACAO) "
                    "SELECT nextval('kavro_fro.sq_item_lancamento_despesa'), :SEQUENCIAL_CONTROLE, "
                    ":SEQUENCIAL_TIPO_DESPESA, date_trunc('day', kavro.sysdate()), :VALOR_DESPESA, :ID_GRUPO_DESPESA, "
                    "'A', :CODIGO_FORNECEDOR, :SITUACAO_APROVACAO, kavro.sysdate(), session_user "
                    "WHERE NOT EXISTS (SELECT 1 FROM ATUALIZADO)");
        grava.bind(valores).exec();
    } catch (const platform::ConexaoPerdida&) {
        throw;
    } catch (const DbError& e) {
        // A refused item is recorded like a refused header; the header written before it is not
        // undone here.
        recusaDespesa(importacao, romaneio, e.message());
    }
}

}  // namespace

void lancaDespesaPedagio(ImportacaoRotas& importacao, const RomaneioRota& romaneio, double idTipoDespesaPedagio,
                         const RotaPathfind& rota) {
    // An expense type of 0 or less means that no toll type is set, so neither header nor item is
    // written.
    if (idTipoDespesaPedagio <= 0) return;
    const int empresa = importacao.codigoEmpresa();
    // The category is read even when the header turns out to exist, so a missing one is recorded
    // in that case too.
    const QVariant categoria = categoriaViagem(importacao, romaneio, empresa);
    const QVariant controle = gravaCabecalho(importacao, romaneio, rota, categoria);
    const qint64 fornecedor = fornecedorDaEmpresa(importacao, romaneio, empresa);
    // The item comes last because it needs both the control number and the supplier. A null
    // control number does not skip this call.
    gravaItem(importacao, romaneio, controle, idTipoDespesaPedagio, rota.pedagio, fornecedor);
}

}  // namespace kavro::routing
