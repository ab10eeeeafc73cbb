/*
 * Sets up the shared word-search lookup with its own operator list and with the four option flags
 * off.
 */
#include "frame/TF_PesquisaGlobal2.h"

#include <QAction>

namespace kavro::frame {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// A default operator counts from 1 in this list, so 1 means kContendo here.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : WordSearchLookup("B_Pesquisa", "&Pesquisar",
                       WordSearchOptions{{kContendo, kIniciado, kFinalizado, "=", "<", "<=", ">", ">=", "<>"},
                                         false, false, false, false},
                       parent) {
    setObjectName("F_PesquisaGlobal2");
    B_Pesquisa = searchButton;
    searchPanel().Localizar1->setText("&Localizar");
}

}  // namespace kavro::frame
