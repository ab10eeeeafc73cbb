#pragma once
#include <QString>

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// Vehicles at Ravex: the vehicle type, the carrier looked up by its tax number, the vehicle and
// its update. They read the screen's `Q_TipoVeiculo` and `Q_Veiculo` as the vehicle send left them.
bool enviarTipoVeiculo(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool localizarTransportadora(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool enviarVeiculoRavex(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);
bool alterarVeiculoRavex(TF_IntegracaoMonitoramentoViagens& tela, double AIdAPI, const QString& ARecurso);

// The selects of `Q_TipoVeiculo` and `Q_Veiculo` (parameter :CODIGO_EQUIPAMENTO).
QString sqlTipoVeiculo();
QString sqlVeiculo();

}  // namespace kavro::monitoring
