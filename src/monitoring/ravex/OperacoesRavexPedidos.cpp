/*
 * Posts an order and then its items to Ravex, and keeps the id from each reply on the order's or
 * item's own row. Both sends have the same shape: an `Operacao` gets its body, failure texts and
 * completion callback, and `executaOperacao` runs it. The order's body needs a weight, which is
 * worked out on the spot by opening `Q_Peso` with `sqlPeso`. An item's request names the order's
 * Ravex id as `Q_ItemPedido` read it, so the order must be stored, and that query opened
 * afterwards, before an item can go.
 */
#include "monitoring/ravex/OperacoesRavexPedidos.h"

#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/ravex/PesoPedido.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"

#include <QStringList>

namespace kavro::monitoring {

namespace {

using Json = nlohmann::ordered_json;

// The weight of every product of the order: the order weighs what they weigh together.
QString pesoDoPedido(ContextoMonitoramento& contexto) {
    // `Q_Peso` is shared through the context, so it is closed and its old parameters are dropped
    // before the new select goes in; values of a previous order cannot linger.
    platform::DataSet& peso = *contexto.Q_Peso;
    peso.close();
    peso.setSql(sqlPeso());
    peso.clearParams();
    peso.setParam(QStringLiteral("codigo_empresa"), contexto.vCodigoEmpresa);
    peso.setParam(QStringLiteral("sequencial_pedido"), qint64(contexto.vSequencialPedido));
    peso.open();
    QStringList pesos;
    // Rows are read by index, one per product group of `sqlPeso`. An order of two products yields
    // a list such as "10.50", "3.25"; an order without items yields an empty list.
    for (int linha = 0; linha < peso.rowCount(); ++linha)
        pesos << textoDaColuna(peso.value(linha, QStringLiteral("peso_bruto")));
    peso.first();
    return somaPesosPedido(pesos);
}

// Reads the current row of `Q_Pedido` without a null check, so the dataset has to stand on the
// order before the call. The ordered JSON type writes the keys in the order they are assigned
// here.
Json corpoPedido(ContextoMonitoramento& contexto) {
    const platform::DataSet* pedido = contexto.Q_Pedido;
    const QString peso = pesoDoPedido(contexto);  // already with its "."
    Json corpo = Json::object();
    corpo["numero"] = textoJson(textoCampo(pedido, "sequencial_pedido"));
    corpo["estimativaEntrega"] = textoJson(dataIso(pedido->field("data_entrega")));
    corpo["dataPedido"] = textoJson(dataIso(pedido->field("data_emissao")));
    // Gross and net carry the same figure: `pesoDoPedido` gives one weight per order, and it is
    // computed once for both.
    corpo["pesoBruto"] = textoJson(peso);
    corpo["pesoLiquido"] = textoJson(peso);
    // A value read as "1250,75" goes out as "1250.75".
    corpo["valorPedido"] = textoJson(comPontoDecimal(pedido->field("valor")));
    corpo["observacoes"] = textoJson(textoCampo(pedido, "observacao"));
    corpo["unidadeId"] = textoJson(textoCampo(contexto.Q_Parametros, "id_empresa_ravex"));
    corpo["pontoReferenciaId"] = textoJson(textoCampo(pedido, "pontoReferenciaId"));
    return corpo;
}

// The product is named by the Ravex id joined into `Q_ItemPedido`, so the product must have been
// registered, and the query read after that, for the item to point at it.
Json corpoItem(const platform::DataSet* item) {
    Json corpo = Json::object();
    corpo["quantidade"] = textoJson(textoCampo(item, "quantidade"));
    corpo["valorUnitario"] = textoJson(comPontoDecimal(item->field("valor_unitario")));
    corpo["produtoId"] = textoJson(textoCampo(item, "prod_integracao_ravex"));
    return corpo;
}

}  // namespace

bool enviarPedido(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    Operacao op;
    op.linhaProgresso = QStringLiteral("Enviando Pedido");
    op.recursoProprio = QStringLiteral("enviarPedido");
    op.metodo = MetodoRest::Post;
    // The weight and the dates are read before the checks, as the request is built whole first.
    op.corpo = corpoPedido(contexto);
    // The body is serialised once and the text copied into the callback, so the success record
    // shows the body exactly as it was built here.
    const QString envio = QString::fromStdString(op.corpo.dump());
    op.identificadorFalha = QStringLiteral("Envio de Pedido Pendente");
    op.linhaFalha = [](const QString& resposta) {
        return "Atenção! Falha no Envio do Pedido - " + resposta + ", verique no console de integração";
    };
    // A failure ends the send (the flow stops) without unwinding the action.
    op.falhaAborta = false;
    // The context is captured by reference and must outlive the run; the id, resource and text are
    // copies.
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio](const RespostaRest& resposta) {
        // An accepted reply without the id is a failure: the items would go under an empty order.
        const QString id = identificadorObrigatorio(resposta, QStringLiteral("data"));
        // The order's row gets the id before the success is recorded. The other way round, a
        // failing update could leave a success on record for an order with no id.
        gravaIdentificador(QStringLiteral("UPDATE KAVRO_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = :id "
                                          " WHERE SEQUENCIAL_PEDIDO = :chave"),
                           id, qint64(contexto.vSequencialPedido));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio, QString(),
                        QStringLiteral("Confirmação de Envio do Pedido Concluído"), id);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// Sends one item. The body and the address come from the current row of `Q_ItemPedido`, while the
// log and the update use `vSequencialItemPedido`: both must stand for the same item, or the
// returned id lands on another item's row.
bool enviarItensPedido(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso) {
    const QString item = numeroCurto(contexto.vSequencialItemPedido);
    Operacao op;
    op.linhaProgresso = "Enviando Item: " + item;
    op.recursoProprio = QStringLiteral("enviarItensPedido");
    op.metodo = MetodoRest::Post;
    // The order's Ravex id replaces this marker, which puts the item under its order.
    op.marcadores = {{QStringLiteral(":id_pedido"), textoCampo(contexto.Q_ItemPedido, "ped_integracao_ravex")}};
    op.corpo = corpoItem(contexto.Q_ItemPedido);
    const QString envio = QString::fromStdString(op.corpo.dump());
    op.identificadorFalha = QStringLiteral("Envio de Itens do Pedido Pendente");
    op.linhaFalha = [](const QString& resposta) {
        return "Atenção! Falha no Envio de Itens do Pedido - " + resposta + ", verifique no console de integração";
    };
    // A refused item is a failure like any other: red line, pending row, and the flow stops.
    op.falhaAborta = false;
    op.aoConcluir = [&contexto, AIdAPI, ARecurso, envio, item](const RespostaRest& resposta) {
        const QString id = identificadorObrigatorio(resposta, QStringLiteral("data"));
        gravaIdentificador(QStringLiteral("UPDATE KAVRO_VEN.ITEM_PEDIDO SET ID_INTEGRACAO_RAVEX = :id "
                                          " WHERE SEQUENCIAL_ITEM_PEDIDO = :chave"),
                           id, qint64(contexto.vSequencialItemPedido));
        registraSucesso(contexto, AIdAPI, ARecurso, resposta, envio,
                        "Itens do Pedido: " + item + " enviado com sucesso...",
                        QStringLiteral("Confirmação de Envio de Itens do Pedido Concluído"), item);
    };
    return executaOperacao(contexto, AIdAPI, ARecurso, op);
}

// One row per item, with the Ravex ids of item, order and product under separate aliases; an empty
// ITEM_INTEGRACAO_RAVEX marks an item still to be sent. TOTAL_REGISTRO repeats the row count on
// each row: three items give 3 three times. The inner joins drop an item whose product row is
// missing.
QString sqlItemPedido() {
    // Ordered by item so that a send resumes, and reports, the items in a steady order.
    return QStringLiteral(
        "SELECT I.QUANTIDADE, I.VALOR_UNITARIO, I.SEQUENCIAL_ITEM_PEDIDO, "
        "       I.ID_INTEGRACAO_RAVEX AS ITEM_INTEGRACAO_RAVEX, P.ID_INTEGRACAO_RAVEX AS PED_INTEGRACAO_RAVEX, "
        "       PR.ID_INTEGRACAO_RAVEX AS PROD_INTEGRACAO_RAVEX, PR.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, "
        "       PR.DESCRICAO, PR.UNIDADE_MEDIDA_INDEA, PR.PESO_BRUTO, PR.PESO_LIQUIDO, PR.PRECO_VENDA, "
        "       COUNT(*) OVER () AS TOTAL_REGISTRO "
        "  FROM KAVRO_VEN.PEDIDO P "
        "  JOIN KAVRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
        "  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
        " WHERE P.CODIGO_EMPRESA = :codigo_empresa AND P.SEQUENCIAL_PEDIDO = :sequencial_pedido "
        " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");
}

QString sqlPeso() {
    // An item's weight: what was shipped (its weighed quantity, else its quantity) unless it
    // ships in bulk ('B'); else, sold by units, quantity times its average stock weight (else
    // the product's net weight); else its quantity. Boxes likewise.
    const QString remetido = QStringLiteral("I.EXPEDIDO = 1 AND I.MODO_EMBARQUE IS DISTINCT FROM 'B'");
    // The average stock weight comes first, then the product's net weight, then 0, so the product
    // is never null.
    const QString pesoUnitario = QStringLiteral("COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)");
    // NULLIF turns a weighed quantity of 0 into null, so the plain quantity takes over: shipped,
    // weighed 0, quantity 12 gives 12. Sold by units, 10 units at 2.5 give 25. IS DISTINCT FROM
    // lets a null shipping mode count as not bulk, where a plain <> would yield null and miss the
    // branch.
    const QString pesoItem = "CASE WHEN " + remetido + " THEN COALESCE(NULLIF(I.QUANTIDADE_PESO, 0), I.QUANTIDADE) "
                             "     WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * " + pesoUnitario +
                             "     ELSE COALESCE(I.QUANTIDADE, 0) END";
    // By weight, quantity 24 at unit weight 12 is 2 boxes, while 5 at 12 is below one and counts
    // as 1. A unit weight of 0 becomes null through NULLIF, which avoids a division by zero; the
    // comparison is then null and the ELSE gives 1.
    const QString caixasItem =
        "CASE WHEN " + remetido + " THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE) "
        "     WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN COALESCE(I.QUANTIDADE, 1) "
        "     WHEN I.QUANTIDADE / NULLIF(" + pesoUnitario + ", 0) >= 1 THEN I.QUANTIDADE / NULLIF(" + pesoUnitario +
        ", 0) ELSE 1 END";
    // The LEFT JOIN keeps items whose product row is missing, so their weight still counts.
    // TO_CHAR writes the decimal mark of the database locale and REPLACE makes it a point: 1234.5
    // becomes "1234,50" and then "1234.50". The pattern forces two decimals but no leading digit,
    // so 0.5 comes out as ".50" and the reader must accept that.
    return "SELECT PR.CODIGO_PRODUTO, "
           "       REPLACE(TO_CHAR(SUM(" + pesoItem + "), 'FM9999999999999D00'), ',', '.') AS PESO_BRUTO, "
           "       REPLACE(TO_CHAR(ROUND(SUM(" + caixasItem + ")), 'FM9999999999999D00'), ',', '.') AS QUANTIDADE_CAIXA, "
           "       0 AS VOLUME "
           "  FROM KAVRO_VEN.PEDIDO P "
           "  JOIN KAVRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
           "  LEFT JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
           " WHERE P.CODIGO_EMPRESA = :codigo_empresa AND I.SEQUENCIAL_PEDIDO = :sequencial_pedido "
           " GROUP BY PR.CODIGO_PRODUTO, PR.PESO_BRUTO, PR.VOLUME, PR.QUANTIDADE_CAIXA "
           " ORDER BY PR.CODIGO_PRODUTO";
}

}  // namespace kavro::monitoring
