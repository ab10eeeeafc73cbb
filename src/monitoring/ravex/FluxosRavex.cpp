#include "monitoring/ravex/FluxosRavex.h"

#include "monitoring/core/LogIntegracao.h"
#include "monitoring/ravex/ConsultasProcessoRavex.h"
#include "monitoring/ravex/OperacoesRavexCadastros.h"
#include "monitoring/ravex/OperacoesRavexPedidos.h"
#include "monitoring/ravex/OperacoesRavexVeiculos.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Query.h"

#include <QVector>

namespace kavro::monitoring {

namespace {

constexpr int kChavePedidosMarcados = 1;

bool vazio(const platform::DataSet* dados, const QString& campo) { return textoDaColuna(dados->field(campo)).isEmpty(); }

// The orders of key list 1, in the database's order.
QVector<qint64> pedidosMarcados() {
    platform::Query consulta(QStringLiteral(
        "SELECT P.SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO P "
        " WHERE EXISTS (SELECT 1 FROM KAVRO.CLAUSULA_IN C "
        "                WHERE C.CHAVE = :CHAVE AND C.NUMERO = P.SEQUENCIAL_PEDIDO)"));
    consulta.bind(QStringLiteral("CHAVE"), kChavePedidosMarcados);
    consulta.exec();
    QVector<qint64> pedidos;
    while (consulta.next()) pedidos.append(consulta.value(0).toLongLong());
    return pedidos;
}

void abreItens(ContextoMonitoramento& tela) {
    platform::DataSet& itens = *tela.Q_ItemPedido;
    itens.close();
    itens.setSql(sqlItemPedido());
    itens.clearParams();
    itens.setParam(QStringLiteral("codigo_empresa"), tela.vCodigoEmpresa);
    itens.setParam(QStringLiteral("sequencial_pedido"), qint64(tela.vSequencialPedido));
    itens.open();
}

// The customer's place first: its group, then the state and city ids of its address, then the
// customer itself. Called right after the order and its customer were read. False: an operation
// stopped the send.
bool enviaCliente(ContextoMonitoramento& tela, double AIdAPI) {
    const bool semGrupo = vazio(tela.Q_ValidaClienteRavex, "tipo_cliente_integracao_ravex");
    if (semGrupo && !enviarGrupoReferencia(tela, AIdAPI, QStringLiteral("enviarGrupoReferencia"))) return false;
    // Read again only after the group's send: otherwise the order's own reading, just made, is current.
    if (semGrupo) openQuerys(tela, QStringLiteral("EnviaPedidoRavex"));
    if (vazio(tela.Q_Pedido, "id_cidade_Ravex")) {
        if (vazio(tela.Q_Pedido, "id_uf_ravex")) {
            if (!ObterEstado(tela, AIdAPI, QStringLiteral("obterEstado"))) return false;
            // The city is looked up within the state just stored.
            openQuerys(tela, QStringLiteral("EnviaPedidoRavex"));
        }
        if (!ObterCidade(tela, AIdAPI, QStringLiteral("obterCidade"))) return false;
    } else {
        tela.exibirLog(QStringLiteral("Cidade e Estado já parametrizados..."), corPreta());
    }
    if (vazio(tela.Q_ValidaClienteRavex, "cliente_integracao_ravex")) {
        openQuerys(tela, QStringLiteral("EnviaPedidoRavex"));
        if (!enviarPontoReferencia(tela, AIdAPI, QStringLiteral("enviarPontoReferencia"))) return false;
    }
    return true;
}

bool enviaProdutos(ContextoMonitoramento& tela, double AIdAPI) {
    abreItens(tela);
    for (tela.Q_ItemPedido->first(); !tela.Q_ItemPedido->eof(); tela.Q_ItemPedido->next()) {
        tela.vSequencialProduto = tela.Q_ItemPedido->field(QStringLiteral("sequencial_produto")).toDouble();
        if (vazio(tela.Q_ItemPedido, "prod_integracao_ravex")
            && !enviarProdutos(tela, AIdAPI, QStringLiteral("enviarProdutos")))
            return false;
    }
    return true;
}

// The items go under the order's Ravex id. Returns how many items are at Ravex, or -1 when
// an operation stopped the send.
int enviaItens(ContextoMonitoramento& tela, double AIdAPI) {
    abreItens(tela);
    int enviados = 0;
    for (tela.Q_ItemPedido->first(); !tela.Q_ItemPedido->eof(); tela.Q_ItemPedido->next()) {
        tela.vSequencialItemPedido = tela.Q_ItemPedido->field(QStringLiteral("sequencial_item_pedido")).toDouble();
        if (vazio(tela.Q_ItemPedido, "item_integracao_ravex")) {
            // Never under an empty order id: the order was not accepted after all.
            if (vazio(tela.Q_ItemPedido, "ped_integracao_ravex")) return -1;
            if (!enviarItensPedido(tela, AIdAPI, QStringLiteral("enviarItensPedido"))) return -1;
        }
        ++enviados;
    }
    return enviados;
}

int totalDeItens(const platform::DataSet* itens) {
    return itens->isEmpty() ? 0 : itens->value(0, QStringLiteral("total_registro")).toInt();
}

// The order is recorded as sent ('E'); a row already 'E' is left as it is.
void registraPedidoEnviado(ContextoMonitoramento& tela) {
    platform::DataSet& integracao = *tela.Q_PedidoIntegracao;
    integracao.close();
    integracao.setSql(QStringLiteral(
        "SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO FROM KAVRO_VEN.PEDIDO_INTEGRACAO "
        " WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido"));
    integracao.clearParams();
    integracao.setParam(QStringLiteral("sequencial_pedido"), qint64(tela.vSequencialPedido));
    integracao.open();
    if (integracao.isEmpty()) {
        const double id = tela.Sequence(QStringLiteral("KAVRO_VEN.SQ_PEDIDO_INTEGRACAO"));
        platform::Query::execute(
            "INSERT INTO KAVRO_VEN.PEDIDO_INTEGRACAO "
            "  (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) "
            "VALUES (:ID, :SEQUENCIAL_PEDIDO, 'F', 'E', 'API')",
            {{"ID", qint64(id)}, {"SEQUENCIAL_PEDIDO", qint64(tela.vSequencialPedido)}});
    } else if (textoDaColuna(integracao.value(0, QStringLiteral("situacao_integracao"))) != QLatin1String("E")) {
        platform::Query::execute(
            "UPDATE KAVRO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'E' "
            " WHERE ID_PEDIDO_INTEGRACAO = :ID",
            {{"ID", integracao.value(0, QStringLiteral("id_pedido_integracao"))}});
    }
}

// One order with what it needs first. False: an operation stopped the whole send.
bool enviaPedido(ContextoMonitoramento& tela, double AIdAPI, qint64 pedido) {
    tela.vSequencialPedido = double(pedido);
    const QString numero = QString::number(pedido);
    tela.exibirLog("Integrando Pedido " + numero + "...", corPreta());
    openQuerys(tela, QStringLiteral("EnviaPedidoRavex"));
    if (!enviaCliente(tela, AIdAPI) || !enviaProdutos(tela, AIdAPI)) return false;
    openQuerys(tela, QStringLiteral("EnviaPedidoRavex"));
    if (vazio(tela.Q_Pedido, "ped_integracao_ravex") && !enviarPedido(tela, AIdAPI, QStringLiteral("enviarPedido")))
        return false;
    const int enviados = enviaItens(tela, AIdAPI);
    if (enviados < 0) return false;
    // Every item at Ravex (an order without items counts as complete): the order is sent.
    if (enviados == totalDeItens(tela.Q_ItemPedido)) {
        registraPedidoEnviado(tela);
        tela.exibirLog("Pedido " + numero + " integrado com sucesso...", corVerde());
    }
    tela.exibirLog(QString(36, u'.'), corPreta());
    return true;
}

}  // namespace

void enviaPedidosRavex(ContextoMonitoramento& tela, double AIdAPI) {
    for (const qint64 pedido : pedidosMarcados())
        if (!enviaPedido(tela, AIdAPI, pedido)) return;
}

void enviaVeiculoRavex(ContextoMonitoramento& tela, double AIdAPI) {
    if (!tela.qryVeiculos || tela.qryVeiculos->eof()) return;
    const QVariant codigo = tela.qryVeiculos->field(QStringLiteral("CODIGO"));
    const auto abre = [&codigo](platform::DataSet& dados, const QString& sql) {
        dados.close();
        dados.setSql(sql);
        dados.clearParams();
        dados.setParam(QStringLiteral("CODIGO_EQUIPAMENTO"), codigo);
        dados.open();
    };

    abre(*tela.Q_TipoVeiculo, sqlTipoVeiculo());
    if (vazio(tela.Q_TipoVeiculo, "Id_Integracao_Ravex")
        && !enviarTipoVeiculo(tela, AIdAPI, QStringLiteral("enviarTipoVeiculo")))
        return;
    // After the type, so that a type id just stored is the one read.
    abre(*tela.Q_Veiculo, sqlVeiculo());

    tela.vExisteTransportadora = false;
    const bool temDocumento = !vazio(tela.Q_Veiculo, "CNPJ_CPF");
    if (temDocumento) {
        if (!localizarTransportadora(tela, AIdAPI, QStringLiteral("localizarTransportadora"))) return;
        if (!tela.vExisteTransportadora)
            tela.exibirLog(QStringLiteral("Transportadora não localizada"), corDestaque());
    }
    if (!vazio(tela.Q_Veiculo, "equipamentoId")) return;
    // The vehicle goes with the carrier's id as the look-up left it (the located carrier's).
    if (temDocumento) abre(*tela.Q_Veiculo, sqlVeiculo());
    enviarVeiculoRavex(tela, AIdAPI, QStringLiteral("enviarVeiculo"));
}

}  // namespace kavro::monitoring
