#pragma once
#include "monitoring/core/OperacaoRest.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace kavro::platform {
class DataSet;
}

namespace kavro::monitoring {

class ContextoMonitoramento;

// The Trafegus registry of a load list's trip: its vehicle, driver, first delivery assistant and
// carrier are looked up at the tracking service and registered there when missing; the three
// updates re-send the vehicle, the driver and the assistant. Every request carries the context's
// basic authorisation and the installation's application code in `X-App-Trafegus`.
//
// The look-ups raise their failure (after their red line and failure fields) for the button
// handler; the sends and updates end in the silent abort. A look-up that does not find its item
// runs the matching send itself. Identifiers are kept on the equipment (vehicle) and on the
// employee (driver and assistant); the carrier's is not kept.
bool BuscarVeiculoTrafegus(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool BuscarMotorista(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool BuscarAjudante(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool BuscarTransportador(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool EnviarVeiculoTrafegus(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool EnviarMotorista(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool EnviarAjudante(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool EnviarTransportador(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool AtualizarVeiculo(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool AtualizarMotorista(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool AtualizarAjudante(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// The installation's Trafegus application code: KAVRO_TRAFEGUS_APP, else the first line of
// ~/.config/kavro/trafegus_app; exactly three digits, else empty (nothing is then sent).
QByteArray codigoAplicacaoTrafegus();

// The context's `Q_BuscaAjudanteRomaneio` (the load list's carrier, driver and assistants), made
// on first use, opened for the context's company and load list (again when the load list changed).
platform::DataSet* buscaAjudanteRomaneio(ContextoMonitoramento& contexto);

// The context's `Q_InserirViagemTrafegus` (the trip header: one row per load list with invoices),
// made on first use; `reabre` opens it again for the context's company and load list.
platform::DataSet* inserirViagemTrafegus(ContextoMonitoramento& contexto, bool reabre);

// The steps every Trafegus call shares, for the trip operations: the progress line, the
// credential and resource checks and the application code (reported and aborted without it);
// returns the code for `chamaTrafegus`, which sends with the context's authorisation and the code.
QByteArray preparaChamadaTrafegus(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                                  const QString& progresso, const QString& recursoProprio);
RespostaRest chamaTrafegus(ContextoMonitoramento& contexto, MetodoRest metodo, const QString& endereco,
                           const QByteArray& corpo, const QByteArray& codigo);

// The text a failure adds to a red line: an AppError's message or another exception's own text;
// nothing for the silent abort (its message is already shown) or an unknown failure.
QString mensagemDe(const std::exception_ptr& erro);

}  // namespace kavro::monitoring
