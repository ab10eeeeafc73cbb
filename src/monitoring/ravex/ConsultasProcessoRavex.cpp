#include "monitoring/ravex/ConsultasProcessoRavex.h"

#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/ravex/ConsultasViagemFaturada.h"
#include "monitoring/ravex/OperacoesRavexCadastros.h"
#include "platform/DataSet.h"

namespace kavro::monitoring {

void openQuerys(ContextoMonitoramento& tela, const QString& vProcesso) {
    if (tela.layoutIntegracao() != kLayoutRavex) return;
    if (vProcesso == "MonitoramentoRavex") {
        abreViagemFaturada(tela);
        return;
    }
    if (vProcesso != "EnviaPedidoRavex") return;
    platform::DataSet& pedido = *tela.Q_Pedido;
    pedido.close();
    pedido.setSql(sqlPedidoRavex());
    pedido.setParam(":codigo_empresa", tela.vCodigoEmpresa);
    pedido.setParam(":sequencial_pedido", static_cast<qint64>(tela.vSequencialPedido));
    pedido.open();
    platform::DataSet& cliente = *tela.Q_ValidaClienteRavex;
    cliente.close();
    cliente.setSql(sqlValidaClienteRavex());
    cliente.setParam(":codigo_cliente", pedido.eof() ? QVariant() : pedido.field("codigo_cliente"));
    cliente.open();
    if (cliente.eof()) return;
    tela.vCodigoCliente = cliente.field("codigo_cliente").toDouble();
    tela.vSequencialTipoCliente = cliente.field("sequencial_tipo_cliente").toDouble();
}

}  // namespace kavro::monitoring
