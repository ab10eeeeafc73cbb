#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The trip at Pathfind, followed through the load list's monitoring status
// (KAVRO_VEN.ROMANEIO.STATUS_MONITORAMENTO): 0 not sent or reverted, 1 loading confirmed,
// 2 release requested, 3 release done. Each is one call of the common template; `ARecurso` is
// the configuration key the caller passes (its resource row gives the address).
//
// They read the context's queries as the validation left them: the current row of `Q_Romaneio`
// gives the route id (":idRoute" in the address), `Q_ValidaRotaMonitoramentoPOI` the route points.

// POST of the route points; status 1 on 200. A failure aborts.
bool ConfirmarCarregamento(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
// POST of the release; status 2 on 202. A failure aborts.
bool LiberarViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
// GET of the release's state; status 3 once it reads "DONE", a notice otherwise. A failure aborts.
bool ConsultarLiberacaoViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);
// POST of the revert; status 0 once it reads "REVERTED", a red line otherwise. A failure
// returns false.
bool ReverterLiberacaoViagem(ContextoMonitoramento& contexto, double AIdAPI, const QString& ARecurso);

}  // namespace kavro::monitoring
