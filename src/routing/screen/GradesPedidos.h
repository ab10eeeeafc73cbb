#pragma once
#include "platform/DataSetModel.h"

#include <QVector>

namespace kavro::routing {

// The visible columns of the main screen's grids, in their order; the lists' other fields are
// added as hidden columns by the grid.
QVector<platform::GridColumn> colunasPendentes();
QVector<platform::GridColumn> colunasInconsistentes();
QVector<platform::GridColumn> colunasEnviados();
QVector<platform::GridColumn> colunasRoteirizados();
// The initial-load lists; the vehicles' "ID Ravex" is shown only for the Ravex planner.
QVector<platform::GridColumn> colunasCargaProdutos();
QVector<platform::GridColumn> colunasCargaVeiculos(bool comIdRavex);
QVector<platform::GridColumn> colunasCargaClientes();

// Text colour of a list row: red for the situations given, else the default colour.
std::function<QColor(int)> corPorSituacao(const platform::DataSet* lista, const QStringList& situacoesVermelhas);

}  // namespace kavro::routing
