#pragma once
#include <QString>
#include <QtGlobal>

namespace kavro::monitoring {

// A delivery create whose reply may be lost. Ravex finds a delivery only by its customer's
// reference point, which the orders of one customer share, so when a create's reply is lost the
// look-up cannot always tell whether the delivery it finds is that order's. The order therefore
// notes, before its create leaves, the trip it goes under, and any answer read ends the note (the
// id stored with it, or the service's refusal). A note still standing for the trip says that the
// order's delivery may exist at Ravex without the order knowing its id. It is kept on the order,
// so another screen or another user sees it too; the trip's cancellation clears it with the ids.

// The order's create goes out now, under the trip `idViagem`.
void anotaEnvioDeEntrega(qint64 pedido, const QString& idViagem);

// The service answered the order's create and refused it: nothing was created.
void encerraEnvioDeEntrega(qint64 pedido);

// Whether the order's last create under the trip `idViagem` went out and no answer was read.
bool entregaEnviadaSemResposta(qint64 pedido, const QString& idViagem);

}  // namespace kavro::monitoring
