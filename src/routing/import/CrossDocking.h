#pragma once
#include <QtGlobal>

namespace kavro::routing {

// What a switch did to a load list.
enum class ResultadoCrossDocking {
    Alterado,              // switched and committed
    Inalterado,            // nothing to do: switching off a load list that is not on
    CarregamentoIniciado,  // refused: loading has started (an item of its orders has a lot)
};

// A load list as stored now: its cross-docking flag (NULL read as 0) and how many item lots its
// orders have (more than 0 = loading has started).
struct SituacaoRomaneio {
    int crossDocking = 0;
    int carregamentoIniciado = 0;
};

// Cross-docking of a load list: while it is on, the load list's orders are loaded in their
// delivery order; switching it off turns the loading order round.
// Each switch is one block on Data_Base, committed at once (inside a transaction the caller
// opened, that transaction decides); a database error rolls back the whole block and is thrown.
// The load list is locked while it is switched, and one whose loading has started is never
// switched.

// On: CROSS_DOCKING = 1 and every order of the load list takes its delivery order as its
// loading order.
ResultadoCrossDocking ativaCrossDocking(qint64 romaneio);

// Off, for a load list that is on: its orders, taken by loading order descending (orders without
// one first), are numbered 1, 2, 3 … in that order, so the last loaded is loaded first; then
// CROSS_DOCKING = 0. A load list that is not on stays as it is, so switching off twice never
// turns the loading order back.
ResultadoCrossDocking desativaCrossDocking(qint64 romaneio);

// The stored state of a load list (zeros for one that does not exist).
SituacaoRomaneio situacaoRomaneio(qint64 romaneio);

}  // namespace kavro::routing
