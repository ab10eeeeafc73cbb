#pragma once
#include <QString>

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The routes Ravex planned since the last successful import, each as a route plan and a load
// list with the route's vehicle, its orders linked after the checks. Writes through the route
// import rows shared with the file importers.
bool obterRotas(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);

}  // namespace kavro::monitoring
