/*
 * Writes the tick column of the given rows, and does nothing when the list is closed or lacks
 * SELECIONADO.
 */
#include "routing/screen/SelecaoGrade.h"

#include "platform/DataSet.h"

namespace kavro::routing {

void alteraSelecao(platform::DataSet& lista, const QVector<int>& linhas, ModoSelecao modo) {
    if (!lista.isOpen()) return;
    const int coluna = lista.fieldIndex("SELECIONADO");
    if (coluna < 0) return;
    for (int linha : linhas) {
        int valor = modo == ModoSelecao::Marcar ? 1 : 0;
        // A null tick reads as 0, so inverting sets 1.
        if (modo == ModoSelecao::Inverter) valor = lista.value(linha, coluna).toInt() == 0 ? 1 : 0;
        lista.setValue(linha, coluna, valor);
    }
}

}  // namespace kavro::routing
