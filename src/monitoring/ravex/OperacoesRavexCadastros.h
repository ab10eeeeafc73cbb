#pragma once
#include <QString>

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The Ravex master data an order needs before it is sent: the customer's group (its customer
// type), the state and city ids of its address, the customer itself (a reference point) and the
// products. Each stores the id the service returns on the suite's row. They read the screen's
// `Q_Pedido`, `Q_ValidaClienteRavex` and `Q_ItemPedido` as the order send left them.
bool enviarGrupoReferencia(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool ObterEstado(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool ObterCidade(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool enviarPontoReferencia(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool alterarPontoReferencia(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool enviarProdutos(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);

// The select of `Q_Pedido` and `Q_ValidaClienteRavex` (opened by `openQuerys`).
QString sqlPedidoRavex();
QString sqlValidaClienteRavex();

}  // namespace kavro::monitoring
