#include "routing/registry/ConsultaCadastroClientes.h"

#include "platform/DataSet.h"
#include "platform/Errors.h"

namespace kavro::routing {

bool existePedidoConsultaSefaz(const platform::DataSet& pedidos, const QVector<int>& linhas) {
    for (int linha : linhas)
        if (pedidos.value(linha, "SELECIONADO").toInt() == 1 && pedidos.value(linha, "CONSULTA_SEFAZ").toInt() > 0)
            return true;
    return false;
}

void gerenciaConsultaClienteSefaz(const platform::DataSet& pedidos, const QVector<int>& linhas) {
    if (!pedidos.isOpen() || !existePedidoConsultaSefaz(pedidos, linhas)) return;
    throw AppError(
        "A consulta dos clientes na SEFAZ, exigida pela categoria de pedidos marcados, ainda não está disponível. "
        "Nenhum arquivo foi gerado.");
}

}  // namespace kavro::routing
