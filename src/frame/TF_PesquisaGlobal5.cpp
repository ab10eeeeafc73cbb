/*
 * Sets up the shared word-search lookup with its own operator list and with the four option flags
 * on.
 */
#include "frame/TF_PesquisaGlobal5.h"

#include <QToolButton>

namespace kavro::frame {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

// A default operator counts from 1 in this list, so 1 means kIniciado here.
TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : WordSearchLookup("B_Localiza", "&Localizar",
                       WordSearchOptions{{kIniciado, kFinalizado, kContendo, "=", "<", "<=", ">", ">=", "<>"},
                                         true, true, true, true},
                       parent) {
    setObjectName("F_PesquisaGlobal5");
    B_Localiza = searchButton;
    B_Localiza->setToolTip("Localiza um registro");
}

}  // namespace kavro::frame
