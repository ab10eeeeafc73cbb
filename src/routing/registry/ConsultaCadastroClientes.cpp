/*
 * Opens the check screen only when some given row needs it, and lends it the caller's order list,
 * which it works on directly.
 */
#include "routing/registry/ConsultaCadastroClientes.h"

#include "platform/DataSet.h"
#include "routing/registry/TF_ConsultaClienteSefazMultiSelecao.h"

namespace kavro::routing {

bool existePedidoConsultaSefaz(const platform::DataSet& pedidos, const QVector<int>& linhas) {
    for (int linha : linhas)
        if (pedidos.value(linha, "SELECIONADO").toInt() == 1 && pedidos.value(linha, "CONSULTA_SEFAZ").toDouble() > 0)
            return true;
    return false;
}

void gerenciaConsultaClienteSefaz(platform::DataSet& pedidos, const QVector<int>& linhas, QWidget* dono) {
    // The open test comes first, so no row of a closed list is read.
    if (!pedidos.isOpen() || !existePedidoConsultaSefaz(pedidos, linhas)) return;
    TF_ConsultaClienteSefazMultiSelecao tela(dono);
    tela.Q_Pedidos = &pedidos;
    tela.linhasPedidos = linhas;
    tela.gerenciaConsultaClienteSefaz();
}

}  // namespace kavro::routing
