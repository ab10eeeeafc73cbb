#pragma once
#include "routing/import/ImportacaoRotas.h"
#include "routing/import/RetornoPathfind.h"

namespace kavro::routing {

// Books a Pathfind route's toll as a fleet expense of its new load list: one expense header per
// load list (KAVRO_FRO.LANCAMENTO_DESPESA) and one item of the toll type
// (KAVRO_FRO.ITEM_LANCAMENTO_DESPESA), inside the import's transaction. The trip runs on the
// server's date; the initial distance is 0. A missing trip category or company supplier, and a
// header or item the database refuses, are recorded as inconsistencies of the route (each one
// counted), and every step still runs. The load list must have a vehicle; one without an owner
// ends the import with an error.
void lancaDespesaPedagio(ImportacaoRotas& importacao, const RomaneioRota& romaneio, double idTipoDespesaPedagio,
                         const RotaPathfind& rota);

}  // namespace kavro::routing
