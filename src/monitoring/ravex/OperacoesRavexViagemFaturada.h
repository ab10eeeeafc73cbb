#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The billed trip at Ravex: the load list as a trip, one delivery per order, the invoices under
// their deliveries and the items under their invoices, each storing the id Ravex gives it; the
// trip's cancellation, which clears those ids; the route plan's cancellation.
//
// The trip and delivery operations report a failure by setting vErro and returning false (their
// pending row written); a refused send shows the reply in red, sets vErro and returns true. The
// invoice, item and trip-cancellation operations return false on a failure without vErro; the
// route and order cancellations abort.

// The look-ups keep what Ravex found and the suite does not know of (a send whose reply was lost):
// the trip's id when the load list holds none, the delivery's when its order holds none and no
// other order of the trip holds it; the trip queries are then reopened. Found without an id where
// one is to be kept, the look-up fails: nothing is created twice on its account. A delivery found
// that another order holds, for an order whose own last create got no answer (EntregaSemResposta.h),
// cannot be told from this order's: the look-up fails with a line saying so and the order stays
// pending, rather than its delivery being created a second time.
bool localizarViagemFaturadaIdentificador(ContextoMonitoramento& contexto, double AIdAPI,
                                          const QString& ARecurso);
bool enviarViagemFaturada(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
// The delivery of the order `vSequencialPedido` (its row of `Q_Entregas`).
bool localizarEntrega(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool enviarEntrega(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
// The invoice `vSequencialNota` (its row of `Q_NotasFiscais`), then its items not yet at Ravex.
bool enviarNotasFiscais(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
// The item `vSequencialItemNota` of the invoice `vSequencialNota`.
bool enviarItensNotasFiscais(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool cancelarViagemFaturada(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
// The route plan `vidRetornoRoteirizador`; once accepted, its orders ("cancelarPedido").
bool cancelarRota(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
bool cancelarPedido(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

// What became of the items a send tried: a refused or failed item leaves the send incomplete.
struct PendenciasItens {
    int recusados = 0;
    int falhados = 0;
    bool algum() const { return recusados > 0 || falhados > 0; }
};

// The same invoice and item sends, counting the items that did not go.
bool enviarNotasFiscais(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso,
                        PendenciasItens& pendencias);
// The item send's outcome: sent, refused by the service (its reply shown), or failed.
enum class EnvioItem { Enviado, Recusado, Falhou };
EnvioItem enviaItemNotaFiscal(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

}  // namespace kavro::monitoring
