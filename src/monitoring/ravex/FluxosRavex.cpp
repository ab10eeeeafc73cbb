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

void abreItens(ContextoMonitoramento& contexto) {
    platform::DataSet& itens = *contexto.Q_ItemPedido;
    itens.close();
    itens.setSql(sqlItemPedido());
    itens.clearParams();
    itens.setParam(QStringLiteral("codigo_empresa"), contexto.vCodigoEmpresa);
    itens.setParam(QStringLiteral("sequencial_pedido"), qint64(contexto.vSequencialPedido));
    itens.open();
}

// The customer's place first: its group, then the state and city ids of its address, then the
// customer itself. Called right after the order and its customer were read. False: an operation
// stopped the send.
bool enviaCliente(ContextoMonitoramento& contexto, double AIdAPI) {
    const bool semGrupo = vazio(contexto.Q_ValidaClienteRavex, "tipo_cliente_integracao_ravex");
    if (semGrupo && !enviarGrupoReferencia(contexto, AIdAPI, QStringLiteral("enviarGrupoReferencia"))) return false;
    // Read again only after the group's send: otherwise the order's own reading, just made, is current.
    if (semGrupo) openQuerys(contexto, QStringLiteral("EnviaPedidoRavex"));
    if (vazio(contexto.Q_Pedido, "id_cidade_Ravex")) {
        if (vazio(contexto.Q_Pedido, "id_uf_ravex")) {
            if (!ObterEstado(contexto, AIdAPI, QStringLiteral("obterEstado"))) return false;
            // The city is looked up within the state just stored.
            openQuerys(contexto, QStringLiteral("EnviaPedidoRavex"));
        }
        if (!ObterCidade(contexto, AIdAPI, QStringLiteral("obterCidade"))) return false;
    } else {
        contexto.exibirLog(QStringLiteral("Cidade e Estado já parametrizados..."), corPreta());
    }
    if (vazio(contexto.Q_ValidaClienteRavex, "cliente_integracao_ravex")) {
        openQuerys(contexto, QStringLiteral("EnviaPedidoRavex"));
        if (!enviarPontoReferencia(contexto, AIdAPI, QStringLiteral("enviarPontoReferencia"))) return false;
    }
    return true;
}

bool enviaProdutos(ContextoMonitoramento& contexto, double AIdAPI) {
    abreItens(contexto);
    for (contexto.Q_ItemPedido->first(); !contexto.Q_ItemPedido->eof(); contexto.Q_ItemPedido->next()) {
        contexto.vSequencialProduto = contexto.Q_ItemPedido->field(QStringLiteral("sequencial_produto")).toDouble();
        if (vazio(contexto.Q_ItemPedido, "prod_integracao_ravex")
            && !enviarProdutos(contexto, AIdAPI, QStringLiteral("enviarProdutos")))
            return false;
    }
    return true;
}

// The items go under the order's Ravex id. Returns how many items are at Ravex, or -1 when
// an operation stopped the send.
int enviaItens(ContextoMonitoramento& contexto, double AIdAPI) {
    abreItens(contexto);
    int enviados = 0;
    for (contexto.Q_ItemPedido->first(); !contexto.Q_ItemPedido->eof(); contexto.Q_ItemPedido->next()) {
        contexto.vSequencialItemPedido =
            contexto.Q_ItemPedido->field(QStringLiteral("sequencial_item_pedido")).toDouble();
        if (vazio(contexto.Q_ItemPedido, "item_integracao_ravex")) {
            // Never under an empty order id: the order was not accepted after all.
            if (vazio(contexto.Q_ItemPedido, "ped_integracao_ravex")) return -1;
            if (!enviarItensPedido(contexto, AIdAPI, QStringLiteral("enviarItensPedido"))) return -1;
        }
        ++enviados;
    }
    return enviados;
}

int totalDeItens(const platform::DataSet* itens) {
    return itens->isEmpty() ? 0 : itens->value(0, QStringLiteral("total_registro")).toInt();
}

// The order is recorded as sent ('E'); a row already 'E' is left as it is.
void registraPedidoEnviado(ContextoMonitoramento& contexto) {
    platform::DataSet& integracao = *contexto.Q_PedidoIntegracao;
    integracao.close();
    integracao.setSql(QStringLiteral(
        "SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO FROM KAVRO_VEN.PEDIDO_INTEGRACAO "
        " WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido"));
    integracao.clearParams();
    integracao.setParam(QStringLiteral("sequencial_pedido"), qint64(contexto.vSequencialPedido));
    integracao.open();
    if (integracao.isEmpty()) {
        const double id = contexto.Sequence(QStringLiteral("KAVRO_VEN.SQ_PEDIDO_INTEGRACAO"));
        platform::Query::execute(
            "INSERT INTO KAVRO_VEN.PEDIDO_INTEGRACAO "
            "  (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) "
            "VALUES (:ID, :SEQUENCIAL_PEDIDO, 'F', 'E', 'API')",
            {{"ID", qint64(id)}, {"SEQUENCIAL_PEDIDO", qint64(contexto.vSequencialPedido)}});
    } else if (textoDaColuna(integracao.value(0, QStringLiteral("situacao_integracao"))) != QLatin1String("E")) {
        platform::Query::execute(
            "UPDATE KAVRO_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'E' "
            " WHERE ID_PEDIDO_INTEGRACAO = :ID",
            {{"ID", integracao.value(0, QStringLiteral("id_pedido_integracao"))}});
    }
}

// One order with what it needs first. False: an operation stopped the whole send.
bool enviaPedido(ContextoMonitoramento& contexto, double AIdAPI, qint64 pedido) {
    contexto.vSequencialPedido = double(pedido);
    const QString numero = QString::number(pedido);
    contexto.exibirLog("Integrando Pedido " + numero + "...", corPreta());
    openQuerys(contexto, QStringLiteral("EnviaPedidoRavex"));
    if (!enviaCliente(contexto, AIdAPI) || !enviaProdutos(contexto, AIdAPI)) return false;
    openQuerys(contexto, QStringLiteral("EnviaPedidoRavex"));
    if (vazio(contexto.Q_Pedido, "ped_integracao_ravex") &&
        !enviarPedido(contexto, AIdAPI, QStringLiteral("enviarPedido")))
        return false;
    const int enviados = enviaItens(contexto, AIdAPI);
    if (enviados < 0) return false;
    // Every item at Ravex (an order without items counts as complete): the order is sent.
    if (enviados == totalDeItens(contexto.Q_ItemPedido)) {
        registraPedidoEnviado(contexto);
        contexto.exibirLog("Pedido " + numero + " integrado com sucesso...", corVerde());
    }
    contexto.exibirLog(QString(36, u'.'), corPreta());
    return true;
}

}  // namespace

void enviaPedidosRavex(ContextoMonitoramento& contexto, double AIdAPI) {
    for (const qint64 pedido : pedidosMarcados())
        if (!enviaPedido(contexto, AIdAPI, pedido)) return;
}

void enviaVeiculoRavex(ContextoMonitoramento& contexto, double AIdAPI) {
    if (!contexto.qryVeiculos || contexto.qryVeiculos->eof()) return;
    const QVariant codigo = contexto.qryVeiculos->field(QStringLiteral("CODIGO"));
    const auto abre = [&codigo](platform::DataSet& dados, const QString& sql) {
        dados.close();
        dados.setSql(sql);
        dados.clearParams();
        dados.setParam(QStringLiteral("CODIGO_EQUIPAMENTO"), codigo);
        dados.open();
    };

    abre(*contexto.Q_TipoVeiculo, sqlTipoVeiculo());
    if (vazio(contexto.Q_TipoVeiculo, "Id_Integracao_Ravex")
        && !enviarTipoVeiculo(contexto, AIdAPI, QStringLiteral("enviarTipoVeiculo")))
        return;
    // After the type, so that a type id just stored is the one read.
    abre(*contexto.Q_Veiculo, sqlVeiculo());

    contexto.vExisteTransportadora = false;
    const bool temDocumento = !vazio(contexto.Q_Veiculo, "CNPJ_CPF");
    if (temDocumento) {
        if (!localizarTransportadora(contexto, AIdAPI, QStringLiteral("localizarTransportadora"))) return;
        if (!contexto.vExisteTransportadora)
            contexto.exibirLog(QStringLiteral("Transportadora não localizada"), corDestaque());
    }
    if (!vazio(contexto.Q_Veiculo, "equipamentoId")) return;
    // The vehicle goes with the carrier's id as the look-up left it (the located carrier's).
    if (temDocumento) abre(*contexto.Q_Veiculo, sqlVeiculo());
    enviarVeiculoRavex(contexto, AIdAPI, QStringLiteral("enviarVeiculo"));
}

}  // namespace kavro::monitoring
