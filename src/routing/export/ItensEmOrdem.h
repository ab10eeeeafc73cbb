#pragma once
#include "platform/QueryRows.h"

namespace kavro::routing {

// The items of the orders, read alongside them: the item query lists the items in the order
// query's order of orders, so the items of an order are the ones that follow the last order's.
// Each item row is read once, whatever the number of orders.
class ItensEmOrdem {
public:
    explicit ItensEmOrdem(const platform::QueryRows& itens)
        : m_itens(itens), m_colunaPedido(itens.fieldIndex("SEQUENCIAL_PEDIDO")) {}

    // Calls `escreve(linha)` for each item row of the order `pedido`, in the query's order.
    template <typename Escreve>
    void doPedido(qint64 pedido, Escreve escreve) {
        for (; m_proximo < m_itens.rowCount() && m_itens.integer(m_proximo, m_colunaPedido) == pedido;
             ++m_proximo)
            escreve(m_proximo);
    }

private:
    const platform::QueryRows& m_itens;
    int m_colunaPedido;
    int m_proximo = 0;
};

}  // namespace kavro::routing
