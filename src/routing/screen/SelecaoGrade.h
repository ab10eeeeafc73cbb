#pragma once
#include <QVector>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

enum class ModoSelecao { Desmarcar = 0, Marcar = 1, Inverter = 2 };

// Sets the tick (SELECIONADO) of the given rows of a list: 1, 0, or inverted (0 where it is not
// 0, 1 where it is 0). Each change goes to the cached row at once; nothing reaches the database.
void alteraSelecao(platform::DataSet& lista, const QVector<int>& linhas, ModoSelecao modo);

}  // namespace kavro::routing
