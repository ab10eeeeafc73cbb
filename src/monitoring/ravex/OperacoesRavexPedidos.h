#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The order and its items at Ravex: `enviarPedido` (its weight from `Q_Peso`), then
// `enviarItensPedido` for each item of `Q_ItemPedido` without an id.
bool enviarPedido(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool enviarItensPedido(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// The selects of `Q_ItemPedido` and `Q_Peso`.
QString sqlItemPedido();
QString sqlPeso();

}  // namespace kavro::monitoring
