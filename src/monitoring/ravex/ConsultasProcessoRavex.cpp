/*
 * Reopens the context's queries for the named process, so that ids stored by an operation are read
 * back on the next call; for an order, the row read first supplies the customer code that the
 * second query is bound with.
 */
#include "monitoring/ravex/ConsultasProcessoRavex.h"

#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/ravex/ConsultasViagemFaturada.h"
#include "monitoring/ravex/OperacoesRavexCadastros.h"
#include "platform/DataSet.h"

namespace kavro::monitoring {

void openQuerys(ContextoMonitoramento& contexto, const QString& vProcesso) {
    if (contexto.layoutIntegracao() != kLayoutRavex) return;
    if (vProcesso == "MonitoramentoRavex") {
        abreViagemFaturada(contexto);
        return;
    }
    if (vProcesso != "EnviaPedidoRavex") return;
    platform::DataSet& pedido = *contexto.Q_Pedido;
    pedido.close();
    pedido.setSql(sqlPedidoRavex());
    pedido.setParam(":codigo_empresa", contexto.vCodigoEmpresa);
    pedido.setParam(":sequencial_pedido", static_cast<qint64>(contexto.vSequencialPedido));
    pedido.open();
    platform::DataSet& cliente = *contexto.Q_ValidaClienteRavex;
    cliente.close();
    cliente.setSql(sqlValidaClienteRavex());
    // With no order row there is no field to read, so the code is bound as null.
    cliente.setParam(":codigo_cliente", pedido.eof() ? QVariant() : pedido.field("codigo_cliente"));
    cliente.open();
    // Without a customer row the two context fields below keep their previous values.
    if (cliente.eof()) return;
    contexto.vCodigoCliente = cliente.field("codigo_cliente").toDouble();
    contexto.vSequencialTipoCliente = cliente.field("sequencial_tipo_cliente").toDouble();
}

}  // namespace kavro::monitoring
