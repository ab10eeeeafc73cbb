/*
 * Answers an import's questions about its orders from two maps: the orders read ahead by le and
 * those placed since. An order missing from them is looked up by a separate function instead. The
 * row locks taken by le last until the transaction ends, so le has to run inside the transaction
 * that places the orders.
 */
#include "routing/import/PedidosImportacao.h"

#include "platform/PgArray.h"
#include "platform/Query.h"
#include "monitoring/core/LinhasRetorno.h"

namespace kavro::routing {

void PedidosImportacao::limpa() {
    m_lidos.clear();
    m_colocados.clear();
}

void PedidosImportacao::le(const QVector<qint64>& pedidos, int codigoEmpresa) {
    if (pedidos.isEmpty()) return;
    // The load list is the locked row's own column: a load list another import created while
    // this one waited is not in this statement's snapshot, so a join with it would miss it.
    platform::Query leitura(
        "SELECT P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO, P.SITUACAO IN ('C','R') AS CANCELADO, "
        "COALESCE(P.SEQUENCIAL_LOCAL_ENTREGA, 0) AS LOCAL_ENTREGA FROM KAVRO_VEN.PEDIDO P "
        "WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(:PEDIDOS AS bigint[])) AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA "
        "ORDER BY P.SEQUENCIAL_PEDIDO FOR UPDATE");
    // The whole list travels as one array parameter, so the statement text stays the same for any
    // number of orders.
    leitura.bind({{"PEDIDOS", platform::pgArrayLiteral(pedidos)}, {"CODIGO_EMPRESA", codigoEmpresa}});
    leitura.exec();
    // Asked for and not found: no order of the company has the number.
    for (qint64 pedido : pedidos) m_lidos.insert(pedido, PedidoLido{});
    // The default entries must already be in the map: only orders of the company come back as
    // rows, and each row fills in its entry. A number left at its default therefore answers
    // daEmpresa with false without another query.
    while (leitura.next()) {
        PedidoLido& lido = m_lidos[leitura.value(0).toLongLong()];
        lido.daEmpresa = true;
        // A null load list leaves romaneio empty, which keeps "on no load list" distinct from a
        // list numbered 0.
        if (!leitura.value(1).isNull()) lido.romaneio = leitura.value(1).toLongLong();
        lido.cancelado = leitura.value(2).toBool();
        lido.localEntrega = leitura.value(3).toLongLong();
    }
}

const PedidoLido* PedidosImportacao::lido(qint64 pedido) const {
    const auto it = m_lidos.constFind(pedido);
    return it == m_lidos.cend() ? nullptr : &it.value();
}

std::optional<double> PedidosImportacao::romaneioColocado(qint64 pedido) const {
    const auto it = m_colocados.constFind(pedido);
    if (it == m_colocados.cend()) return std::nullopt;
    return it.value();
}

bool PedidosImportacao::daEmpresa(qint64 pedido, int codigoEmpresa) const {
    if (const PedidoLido* lido = this->lido(pedido)) return lido->daEmpresa;
    return pedidoDaEmpresa(pedido, codigoEmpresa);
}

std::optional<qint64> PedidosImportacao::romaneio(qint64 pedido, int codigoEmpresa) const {
    // The placement is looked up first because the entry read ahead is not updated by colocado. An
    // order read without a load list and then placed on 500 must answer 500, or a repeated order
    // would look free.
    if (const auto colocado = romaneioColocado(pedido)) return static_cast<qint64>(*colocado);
    if (const PedidoLido* lido = this->lido(pedido)) return lido->romaneio;
    return romaneioDoPedido(pedido, codigoEmpresa);
}

bool PedidosImportacao::cancelado(qint64 pedido, int codigoEmpresa) const {
    if (const PedidoLido* lido = this->lido(pedido)) return lido->daEmpresa && lido->cancelado;
    return pedidoCanceladoOuReprovado(pedido, codigoEmpresa);
}

QString mensagemPedidoComRomaneio(qint64 romaneio) {
    return QStringLiteral("O pedido já está vinculado ao romaneio %1.").arg(romaneio);
}

}  // namespace kavro::routing
