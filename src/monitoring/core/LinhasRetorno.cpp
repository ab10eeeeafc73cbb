/*
 * Builds and runs the SQL by which a route import writes its plan, load lists, order links and
 * inconsistencies, and looks up vehicles and orders. The plan id given to inserePlano is the one
 * the load list and plan-order rows carry, and the number insereRomaneio returns is what
 * vinculaPedidoRomaneio puts on an order. Optional columns enter the SQL text only when their
 * value is present, so each such binding has to follow the same test as its column. Nothing is
 * kept between calls and no transaction is opened or committed here, so undoing a half-written
 * route rests with the caller.
 */
#include "monitoring/core/LinhasRetorno.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Query.h"

#include <QStringList>

namespace kavro::routing {

using frame::ProximoSequencial;
using platform::Query;

// Both sides of the comparison get the same treatment, so the stored and the searched plate may be
// written differently. Under Roadnet "ABC-1234", "ABC 1234" and "ABC1234" all become "ABC1234".
// Letter case is not folded.
QString condicaoPlaca(Roteirizador regra) {
    switch (regra) {
    case Roteirizador::Pathfind:
        return "TRIM(REPLACE(E.NUMERO_PLACA, '-', ' ')) = TRIM(REPLACE(:placa, '-', ' '))";
    case Roteirizador::Roadnet:
        return "REPLACE(REPLACE(TRIM(E.NUMERO_PLACA), '-', ''), ' ', '') = "
               "REPLACE(REPLACE(TRIM(:placa), '-', ''), ' ', '')";
    }
    // For a value outside the cases above; the empty condition leaves "WHERE AND" in
    // sqlVeiculoPorPlaca, which the database rejects instead of picking some vehicle.
    return {};
}

// The order and the limit settle which vehicle wins when two active ones share a plate: of codes 7
// and 12 it is 7. They also keep the result to one row, which insereRomaneio needs because it
// embeds this text as a scalar subquery.
QString sqlVeiculoPorPlaca(Roteirizador regra) {
    return "SELECT E.CODIGO_EQUIPAMENTO FROM KAVRO_FRO.EQUIPAMENTO E WHERE " + condicaoPlaca(regra) +
           " AND E.ATIVO_INATIVO = 'A' ORDER BY E.CODIGO_EQUIPAMENTO LIMIT 1";
}

std::optional<int> veiculoPorPlaca(Roteirizador regra, const QString& placa) {
    // Without this test a blank plate would be equal to the blank plate of any equipment
    // registered without one.
    if (placa.trimmed().isEmpty()) return std::nullopt;
    const QVariant codigo = Query::scalar(sqlVeiculoPorPlaca(regra), {{"placa", placa}});
    // Tested before the conversion, because toInt() would turn a null into vehicle code 0.
    if (codigo.isNull()) return std::nullopt;
    return codigo.toInt();
}

// The id comes from the caller and is not drawn here, so the same value can be handed to the rows
// that refer to the plan.
void inserePlano(double idPlano, int codigoEmpresa, const QString& nomeArquivo) {
    Query::execute("INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                   "DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) "
                   "VALUES (:ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, kavro.sysdate(), :NOME_ARQUIVO, 'F')",
                   {{"ID_RETORNO_ROTEIRIZADOR", idPlano}, {"CODIGO_EMPRESA", codigoEmpresa}, {"NOME_ARQUIVO", nomeArquivo}});
}

namespace {

// A null gives an empty string and so "0", as does a text of blanks only; " 1 " is written as "1".
QString fretePadraoTexto(const QVariant& frete) {
    const QString texto = frete.toString().trimmed();
    return texto.isEmpty() ? QStringLiteral("0") : texto;
}

}  // namespace

// The INSERT grows as two parallel lists matched by position, so a column added to one needs its
// value at the same place in the other. Only the placeholders that the chosen branches put in the
// text are bound afterwards.
RomaneioInserido insereRomaneio(const LinhaRomaneio& linha) {
    // One statement takes the number (unless given), finds the vehicle (unless given) and writes
    // the row. The plan is named so that undoing it finds every load list it made, also one that
    // ends without orders.
    const QString numero = linha.sequencial ? QStringLiteral(":SEQUENCIAL_ROMANEIO")
                                            : QStringLiteral("nextval('KAVRO_VEN.SQ_ROMANEIO')");
    // The lookup brings its own :placa placeholder, while a known vehicle uses :CODIGO_VEICULO;
    // the binding below repeats this test. As a scalar subquery it yields null when no vehicle
    // matches, so the load list is still inserted.
    const QString veiculo = linha.codigoVeiculo ? QStringLiteral(":CODIGO_VEICULO")
                                                : "(" + sqlVeiculoPorPlaca(linha.regraPlaca) + ")";
    const bool comRavex = !linha.idIntegracaoRavex.isEmpty();
    QStringList colunas{"SEQUENCIAL_ROMANEIO", "CODIGO_EMPRESA", "EXPORTACAO", "TIPO_TRANSPORTE", "EXPEDIDO",
                        "LIBERADO", "VALOR_FRETE", "LOCAL_EXPEDICAO", "POSSUI_ROMANEIO_TRANSBORDO",
                        "CODIGO_MODALIDADE_FRETE"};
    QStringList valores{numero, ":CODIGO_EMPRESA", "0", linha.visilog ? "'TE'" : "'PR'", "0", "1", "0", "'L'", "0",
                        ":CODIGO_MODALIDADE_FRETE"};
    if (!linha.visilog) {
        colunas << "FRETE";
        valores << "'E'";
    }
    colunas << "DATA" << "DATA_SAIDA" << "KM_FINAL" << "KM_INICIAL" << "VALE" << "SOBRA" << "EM_EXPEDICAO"
            << "IMPRESSO_FATURAMENTO" << "IMPRESSO_ESTOQUE" << "NAO_POSSUI_BO" << "NAO_POSSUI_CHEQUE"
            << "PAGAR_DESCARGA" << "PAGAR_ENTREGA" << "DESPESA_ADICIONAL_FRETE" << "EXPEDICAO_PALM" << "USUARIO_VISTO"
            << "CODIGO_VEICULO";
    // The twelve plain zeros belong to KM_INICIAL through EXPEDICAO_PALM, in the order listed
    // above. The distance is cast because `km` may hold a number or its text.
    valores << "kavro.sysdate()" << "kavro.sysdate()" << "CAST(:KM AS numeric)" << "0" << "0" << "0" << "0" << "0"
            << "0" << "0" << "0" << "0" << "0" << "0" << "0" << ":USUARIO_VISTO" << veiculo;
    if (linha.visilog) {
        colunas << "PLACA_VEICULO" << "SEQUENCIAL_TRANSPORTADORA";
        valores << ":PLACA_VEICULO" << ":SEQUENCIAL_TRANSPORTADORA";
    } else {
        // KM_TOTAL_VIAGEM_ROTEIRIZACAO reuses :KM, so the single binding below fills it and
        // KM_FINAL with the same distance.
        colunas << "VALOR_PEDAGIO" << "KM_TOTAL_VIAGEM_ROTEIRIZACAO";
        valores << ":VALOR_PEDAGIO" << "CAST(:KM AS numeric)";
    }
    colunas << "ID_RETORNO_ROTEIRIZADOR";
    valores << ":ID_RETORNO_ROTEIRIZADOR";
    if (comRavex) {
        colunas << "ID_INTEGRACAO_RAVEX";
        valores << ":ID_INTEGRACAO_RAVEX";
    }
    // RETURNING brings back the number and the vehicle because either may have been decided inside
    // the statement, by nextval or by the plate lookup.
    Query insere("INSERT INTO KAVRO_VEN.ROMANEIO (" + colunas.join(", ") + ") VALUES (" + valores.join(", ") +
                 ") RETURNING SEQUENCIAL_ROMANEIO, CODIGO_VEICULO");
    // Visilog writes no freight mode when the company has none; the file planners write "0".
    const QVariant modalidade = linha.visilog && linha.fretePadrao.toString().trimmed().isEmpty()
                                    ? QVariant(QMetaType(QMetaType::QString))
                                    : QVariant(fretePadraoTexto(linha.fretePadrao));
    // ID_RETORNO_ROTEIRIZADOR is in the column list in every case, so a plan id of 0 or less is
    // bound as null instead of being left out.
    insere.bind({{"CODIGO_EMPRESA", linha.codigoEmpresa},
                 {"CODIGO_MODALIDADE_FRETE", modalidade},
                 {"KM", linha.km},
                 {"USUARIO_VISTO", linha.usuario},
                 {"ID_RETORNO_ROTEIRIZADOR", linha.idPlano > 0 ? QVariant(linha.idPlano) : QVariant()}});
    if (linha.visilog) {
        // The carrier's placeholder is in the text whether or not one was found, so a missing
        // carrier is bound as a null of integer type.
        insere.bind({{"PLACA_VEICULO", linha.placa},
                     {"SEQUENCIAL_TRANSPORTADORA", linha.sequencialTransportadora
                                                       ? QVariant(*linha.sequencialTransportadora)
                                                       : QVariant(QMetaType(QMetaType::LongLong))}});
    } else {
        insere.bind("VALOR_PEDAGIO", linha.pedagio);
    }
    if (linha.sequencial) insere.bind("SEQUENCIAL_ROMANEIO", *linha.sequencial);
    // Mirrors the choice made for `veiculo`: just one of the two placeholders is in the statement.
    if (linha.codigoVeiculo)
        insere.bind("CODIGO_VEICULO", *linha.codigoVeiculo);
    else
        insere.bind("placa", linha.placa);
    if (comRavex) insere.bind("ID_INTEGRACAO_RAVEX", linha.idIntegracaoRavex);
    insere.exec();
    // Moves onto the one row RETURNING gives; the values can be read only after this.
    insere.next();
    RomaneioInserido inserido;
    inserido.sequencial = insere.value(0).toDouble();
    // A plate without an active vehicle leaves the column null, reported to the caller as 0.
    inserido.codigoVeiculo = insere.value(1).isNull() ? 0 : insere.value(1).toInt();
    return inserido;
}

// The row's own id is drawn from its sequence before the INSERT runs, while the plan id must be
// that of the plan the order belongs to.
void inserePlanoPedido(double idPlano, int codigoEmpresa, const QString& placa, const QVariant& ordemCarregamento,
                       qint64 pedido, const std::optional<double>& codigoRotaVisilog) {
    // The route code's column and value appear under the same test, keeping both lists equally
    // long. Its value is bound as text, hence the cast: 1234.5 travels as "1234.5" and becomes
    // numeric in the database.
    Query insere("INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                 "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO" +
                 QString(codigoRotaVisilog ? ", CODIGO_ROTA_VISILOG" : "") +
                 ") VALUES (:ID, :ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, :PLACA, "
                 "CAST(:ORDEM_CARREGAMENTO AS integer), :SEQUENCIAL_PEDIDO" +
                 QString(codigoRotaVisilog ? ", CAST(:CODIGO_ROTA_VISILOG AS numeric)" : "") + ")");
    insere.bind({{"ID", ProximoSequencial("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO")},
                 {"ID_RETORNO_ROTEIRIZADOR", idPlano},
                 {"CODIGO_EMPRESA", codigoEmpresa},
                 {"PLACA", placa},
                 {"ORDEM_CARREGAMENTO", ordemCarregamento},
                 {"SEQUENCIAL_PEDIDO", pedido}});
    // As text with every digit the value holds: the numeric column keeps what the planner sent.
    if (codigoRotaVisilog) insere.bind("CODIGO_ROTA_VISILOG", QString::number(*codigoRotaVisilog, 'g', 17));
    insere.exec();
}

void vinculaPedidoRomaneio(qint64 pedido, double romaneio, const QString& usuario, const std::optional<qint64>& ordem,
                           const std::optional<RotaMonitoramento>& monitoramento, bool ordemSoDeCarregamento) {
    // Without `ordem` the order columns are not mentioned, so what the row already holds stays.
    // With 3, Visilog sets only the loading order to 3, and the others set loading and delivery
    // order to 3 from the one :ORDEM binding.
    const QString ordens = !ordem                 ? QString()
                           : ordemSoDeCarregamento ? QStringLiteral(", ORDEM_CARREGAMENTO = :ORDEM")
                                                   : QStringLiteral(", ORDEM_CARREGAMENTO = :ORDEM, ORDEM_ENTREGA = :ORDEM");
    // An absent monitoring route likewise leaves the three route columns as they were; it does not
    // clear them.
    const QString colunasRota = monitoramento ? QStringLiteral(", ROTA_MONITORAMENTO_ID = :ROTA_ID, "
                                                               "ROTA_MONITORAMENTO_CODIGO = :ROTA_CODIGO, "
                                                               "ROTA_MONITORAMENTO_POI = :ROTA_POI")
                                              : QString();
    // The row is found by order number alone and any load list already on it is replaced. Company
    // and present load list are what pedidoDaEmpresa and romaneioDoPedido tell beforehand.
    Query atualiza("UPDATE KAVRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO, "
                   "USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = kavro.sysdate()" +
                   ordens + colunasRota + " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    atualiza.bind({{"SEQUENCIAL_ROMANEIO", romaneio}, {"USUARIO", usuario}, {"SEQUENCIAL_PEDIDO", pedido}});
    if (ordem) atualiza.bind("ORDEM", *ordem);
    if (monitoramento)
        atualiza.bind({{"ROTA_ID", monitoramento->id},
                       {"ROTA_CODIGO", monitoramento->codigo},
                       {"ROTA_POI", monitoramento->poi}});
    atualiza.exec();
}

double insereInconsistencia(double romaneio, double pedido, const QString& descricao, int codigoEmpresa,
                            const QString& placa) {
    // Drawn ahead of the INSERT so it can be returned; limpaInconsistenciasAnteriores recognises
    // rows to keep by this id.
    const double id = ProximoSequencial("KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON");
    Query::execute("INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, "
                   "SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, DATA_IMPORTACAO, PLACA) "
                   "VALUES (:ID, :SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO, :DESCRICAO, :CODIGO_EMPRESA, "
                   "kavro.sysdate(), :PLACA)",
                   {{"ID", id},
                    {"SEQUENCIAL_ROMANEIO", romaneio},
                    {"SEQUENCIAL_PEDIDO", pedido},
                    {"DESCRICAO", descricao},
                    {"CODIGO_EMPRESA", codigoEmpresa},
                    {"PLACA", placa}});
    return id;
}

void limpaInconsistenciasAnteriores(qint64 pedido, int codigoEmpresa) {
    // Rows stored for a route carry order 0, so a call with 0 would otherwise delete them for the
    // whole company.
    if (pedido <= 0) return;
    // The running import's ids must already be in CLAUSULA_IN under CHAVE 1, or its own rows go
    // too. If the order has rows 900 and 901 and the list holds 901, only 900 is deleted.
    Query::execute("DELETE FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS I WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                   "AND I.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NOT EXISTS (SELECT 1 FROM KAVRO.CLAUSULA_IN C "
                   "WHERE C.CHAVE = 1 AND C.NUMERO = I.ID_INCONSISTENCIA)",
                   {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", codigoEmpresa}});
}

// The query selects the constant 1, so a null result can only mean that no row matched both order
// and company.
bool pedidoDaEmpresa(qint64 pedido, int codigoEmpresa) {
    return !Query::scalar("SELECT 1 FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                          "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                          {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", codigoEmpresa}})
                .isNull();
}

std::optional<qint64> romaneioDoPedido(qint64 pedido, int codigoEmpresa) {
    // FOR UPDATE holds the order's row until the surrounding transaction ends, so the answer stays
    // true only while the caller keeps that transaction open.
    const QVariant numero = Query::scalar(
        "SELECT P.SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
        "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA FOR UPDATE",
        {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", codigoEmpresa}});
    // Null covers both an order on no load list and one not found for this company;
    // pedidoDaEmpresa tells them apart.
    if (numero.isNull()) return std::nullopt;
    return numero.toLongLong();
}

// False also for an order that does not exist or belongs to another company, so it does not by
// itself show that the order can be placed.
bool pedidoCanceladoOuReprovado(qint64 pedido, int codigoEmpresa) {
    return !Query::scalar("SELECT 1 FROM KAVRO_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
                          "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO IN ('C','R')",
                          {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", codigoEmpresa}})
                .isNull();
}

}  // namespace kavro::routing
