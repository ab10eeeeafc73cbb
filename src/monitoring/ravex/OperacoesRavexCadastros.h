#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The Ravex master data an order needs before it is sent: the customer's group (its customer
// type), the state and city ids of its address, the customer itself (a reference point) and the
// products. Each stores the id the service returns on the suite's row. They read the context's
// `Q_Pedido`, `Q_ValidaClienteRavex` and `Q_ItemPedido` as the order send left them.
bool enviarGrupoReferencia(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool ObterEstado(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool ObterCidade(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool enviarPontoReferencia(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool alterarPontoReferencia(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool enviarProdutos(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// The select of `Q_Pedido` and `Q_ValidaClienteRavex`, set by `openQuerys` as it opens them.
QString sqlPedidoRavex();
QString sqlValidaClienteRavex();

}  // namespace kavro::monitoring
