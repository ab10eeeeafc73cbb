#pragma once
#include "routing/import/TF_InconsistenciasImportacao.h"

#include <QString>
#include <QVariant>

namespace kavro::routing {

// The Visilog route import and its list of the inconsistencies it stored.
class TF_ImportacaoVisilogRotas : public TF_ListaInconsistenciasImportacao {
    Q_OBJECT
public:
    explicit TF_ImportacaoVisilogRotas(QWidget* parent = nullptr);

    // The company chosen on the main screen and its FRETE_PADRAO (empty: no freight mode), set
    // by the dispatch before the import.
    int codigoEmpresa = 0;
    QVariant fretePadrao;

    // Imports the route service's reply text. Result: the new route plan's id, 0 after
    // inconsistencies (the import is committed all the same; the grid lists this import's
    // stored rows by order number), -1 after an error (already shown).
    double processaRetorno(const QString& arquivoJSon);
};

}  // namespace kavro::routing
