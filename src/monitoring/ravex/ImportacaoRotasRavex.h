#pragma once
#include <QString>

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The routes Ravex planned since the last successful import, each as a route plan and a load
// list with the route's vehicle, its orders linked after the checks. Writes through the route
// import rows shared with the file importers.
bool obterRotas(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);

// The items of the route `tela.vIdRota`, each order linked to `tela.vSequencialRomaneio` after
// the checks, under its own savepoint; false when an order was refused by company or by an
// existing link (a cancelled order is only skipped). A failed call aborts.
bool obterItensRota(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso,
                    const QString& APlaca, double idRetornoRoterizador);

// The active vehicle with the plate (every "-" and blank ignored); without one, the route's
// "Veículo não cadastrado." row, a red line and the silent abort.
int ObterVeiculoPorPlaca(TF_IntegracaoMonitoramentoViagens& tela, const QString& placa, double codigoEmpresa,
                         double sequencialRomaneio);

// The checks of an order, each true (after its red line) when the order is refused.
bool ValidaPedidoEmpresa(TF_IntegracaoMonitoramentoViagens& tela, const QString& placa, double codigoEmpresa,
                         double pedido);
bool ValidaPedidoVinculado(TF_IntegracaoMonitoramentoViagens& tela, const QString& placa, double codigoEmpresa,
                           double pedido);
bool ValidaPedidoCancelado(TF_IntegracaoMonitoramentoViagens& tela, const QString& placa, double codigoEmpresa,
                           double pedido, double sequencialRomaneio);

}  // namespace kavro::monitoring
