#pragma once
#include "platform/SessionClaim.h"

#include <QString>

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// One action on a load list at a time, whoever runs it. Two users pressing "Envia" on the same
// load list at once would both send it (two trips at Ravex, two risk-management requests of
// which the load list keeps one). An action that works on the screen's load list claims it, on
// the screen's own session, for as long as it runs; the claim ends with the action, however it
// ends, and with the session. Another screen that tries meanwhile is refused with a red line,
// as a refused validation is: nothing is sent and no log row is written.
class ReservaRomaneio {
public:
    explicit ReservaRomaneio(TF_IntegracaoMonitoramentoViagens& tela);

    // False when another session is working on the load list (the refusal is on the screen).
    bool obtida() const { return m_reserva.held(); }

private:
    platform::SessionClaim m_reserva;
};

// The name a company's load list is claimed by.
QString nomeReservaRomaneio(int codigoEmpresa, double sequencialRomaneio);

}  // namespace kavro::monitoring
