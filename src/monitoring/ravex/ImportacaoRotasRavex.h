#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The routes Ravex planned since the last successful import, each as a route plan and a load
// list with the route's vehicle, its orders linked after the checks. Writes through the route
// import rows shared with the file importers.
bool obterRotas(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// The items of the route `contexto.vIdRota`, each order linked to `contexto.vSequencialRomaneio`
// after the checks, under its own savepoint; false when an order was refused by company or by an
// existing link (a cancelled order is only skipped). A failed call aborts.
bool obterItensRota(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                    const QString& APlaca, double idRetornoRoterizador);

// The active vehicle with the plate (every "-" and blank ignored); without one, the route's
// "Veículo não cadastrado." row, a red line and the silent abort.
int ObterVeiculoPorPlaca(ContextoMonitoramento& contexto, const QString& placa, double codigoEmpresa,
                         double sequencialRomaneio);

// The checks of an order, each true (after its red line) when the order is refused.
bool ValidaPedidoEmpresa(ContextoMonitoramento& contexto, const QString& placa, double codigoEmpresa,
                         double pedido);
bool ValidaPedidoVinculado(ContextoMonitoramento& contexto, const QString& placa, double codigoEmpresa,
                           double pedido);
bool ValidaPedidoCancelado(ContextoMonitoramento& contexto, const QString& placa, double codigoEmpresa,
                           double pedido, double sequencialRomaneio);

}  // namespace kavro::monitoring
