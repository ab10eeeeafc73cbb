#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// Opens the data a Ravex process reads, only for a Ravex company: "EnviaPedidoRavex" the order
// `vSequencialPedido` with its customer (`Q_Pedido`, `Q_ValidaClienteRavex`, and the customer and
// customer type fields), "MonitoramentoRavex" the billed trip of the load list
// (ConsultasViagemFaturada.h). Any other process name, or another layout: nothing.
void openQuerys(ContextoMonitoramento& contexto, const QString& vProcesso);

}  // namespace kavro::monitoring
