#pragma once
#include <QVector>

class QWidget;

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// The registry check of the ticked pending orders' customers, run by "&Gerar" before the export,
// over the rows the pending grid shows (`linhas`). Only ticked orders whose category asks for it
// (CONSULTA_SEFAZ > 0) need the check; with none of them nothing is shown or written. Otherwise
// the check screen (owned by `dono`) is shown modally, runs the check and stays open for the
// user to read the results; a blocked customer's orders are unticked in `pedidos`, so the
// export that follows leaves them out.
void gerenciaConsultaClienteSefaz(platform::DataSet& pedidos, const QVector<int>& linhas, QWidget* dono = nullptr);

// Whether any of the given rows is ticked and its category asks for the registry check.
bool existePedidoConsultaSefaz(const platform::DataSet& pedidos, const QVector<int>& linhas);

}  // namespace kavro::routing
