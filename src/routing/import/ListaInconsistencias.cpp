/*
 * Cuts a row's message to 250 characters before moving it into the list.
 */
#include "routing/import/ListaInconsistencias.h"

namespace kavro::routing {

void ListaInconsistencias::adiciona(Inconsistencia linha) {
    linha.descricao.truncate(kTamanhoDescricao);
    m_linhas.append(std::move(linha));
}

}  // namespace kavro::routing
