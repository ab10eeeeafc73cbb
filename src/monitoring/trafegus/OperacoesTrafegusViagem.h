#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The life of a load list's trip at the Trafegus tracking service, kept in the load list's
// monitoring status: 1 created (with the service's trip code), 2 started, 3 cancelled. Every
// request carries the context's basic authorisation and the installation's application code.
//
// `InserirViagem` posts the trip document; a reply with the trip's code moves the load list to 1,
// one without it is a refusal (red line with the reply's messages, vErro set, a pending row) and
// leaves it as it was. Its failures (no reply, 4xx, 5xx, a reply that is not an object) set the
// failure fields and raise again for the button handler.
bool InserirViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// Start the trip (status 2) or cancel it (status 3) under the stored trip code; only a 201 moves
// the status. Any other answer is shown in red (the start also logs it as pending) and returns
// true. A failure of the start ends in the silent abort; a failure of the cancellation writes its
// pending row and returns false.
bool AtualizarViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool CancelarViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

}  // namespace kavro::monitoring
