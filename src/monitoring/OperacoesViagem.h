#pragma once
#include <QString>

namespace kavro::monitoring {

class TF_IntegracaoMonitoramentoViagens;

// The trip operations of the operation panel (trip send, follow-up and cancellation for each
// layout, route cancellation) are not part of this version: each call site writes a red line
// naming the operation and ends the action.
[[noreturn]] void operacaoViagemIndisponivel(TF_IntegracaoMonitoramentoViagens& tela, const QString& operacao);

}  // namespace kavro::monitoring
