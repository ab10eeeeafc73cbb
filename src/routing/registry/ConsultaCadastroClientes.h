#pragma once
#include <QVector>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// The registry check of the ticked pending orders' customers, run by "&Gerar" before the export.
// Only ticked orders whose category asks for it (CONSULTA_SEFAZ > 0) need the check; with none
// of them nothing happens.
//
// The check itself (the state tax registry query and the blocking of inactive customers) is not
// part of this version: when a ticked order needs it, the export is refused with a message
// rather than sent unchecked.
void gerenciaConsultaClienteSefaz(const platform::DataSet& pedidos, const QVector<int>& linhas);

// Whether any of the given rows is ticked and its category asks for the registry check.
bool existePedidoConsultaSefaz(const platform::DataSet& pedidos, const QVector<int>& linhas);

}  // namespace kavro::routing
