#pragma once
#include <QString>
#include <functional>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// "Excluir Rota": undoes the import of the current route plan of `retornos` (qryRetorno).
// Asks first; refused while the company's planner is Ravex (layout 4). The database routine
// decides: the plan disappears (undone) or stays with the reason in INCONSISTENCIAS. Its errors
// are not shown: the outcome is read from the list, reopened by `reabreLista`, and told to the
// user. The boxes carry `titulo` (the screen's caption).
void desfazRotaImportada(platform::DataSet& retornos, int layoutExportacao, const QString& titulo,
                         const std::function<void()>& reabreLista);

}  // namespace kavro::routing
