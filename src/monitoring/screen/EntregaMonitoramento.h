#pragma once
#include <functional>

class QWidget;

namespace kavro::platform {
class DataSet;
}

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// What the route-planning screen hands over.
struct EntregaMonitoramento {
    QWidget* dono = nullptr;            // the calling screen (owner; takes no input meanwhile)
    int codigoEmpresa = 0;
    double sequencialPedido = 0;        // the order send: the current order of the order list
    platform::DataSet* parametrosRoteirizacao = nullptr;  // its company parameters
    platform::DataSet* qryVeiculos = nullptr;             // its vehicle list (vehicle send)
};

// The hand-over, the one way the route-planning screen uses the monitoring screen: creates it
// as `F_IntegracaoMonitoramentoViagens`, sets the company (and order), hides the load-list
// header and the operation panel, shows it modelessly, runs `acao` on it (a handler, once or
// once per ticked vehicle), hides it, shows it modally so the user reads the log, and releases
// it, also when the action raised (the error then goes on to the caller).
void executaNaTelaMonitoramento(const EntregaMonitoramento& entrega,
                                const std::function<void(TF_IntegracaoMonitoramentoViagens&)>& acao);

}  // namespace kavro::monitoring
