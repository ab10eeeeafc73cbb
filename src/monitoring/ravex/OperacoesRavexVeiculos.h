#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// Vehicles at Ravex: the vehicle type, the carrier looked up by its tax number, the vehicle and
// its update. They read the context's `Q_TipoVeiculo` and `Q_Veiculo` as the vehicle send left them.
bool enviarTipoVeiculo(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool localizarTransportadora(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool enviarVeiculoRavex(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool alterarVeiculoRavex(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// The selects of `Q_TipoVeiculo` and `Q_Veiculo` (parameter :CODIGO_EQUIPAMENTO).
QString sqlTipoVeiculo();
QString sqlVeiculo();

}  // namespace kavro::monitoring
