#include "routing/import/TF_ImportacaoVisilogRotas.h"

#include "routing/import/ImportacaoVisilog.h"
#include "routing/import/ModeloInconsistencias.h"

namespace kavro::routing {

TF_ImportacaoVisilogRotas::TF_ImportacaoVisilogRotas(QWidget* parent)
    : TF_ListaInconsistenciasImportacao("F_ImportacaoVisilogRotas", QString::fromUtf8("Importação de Rotas Visilog"),
                                        parent) {}

double TF_ImportacaoVisilogRotas::processaRetorno(const QString& arquivoJSon) {
    ContextoImportacao contexto;
    contexto.codigoEmpresa = codigoEmpresa;
    contexto.fretePadrao = fretePadrao;
    contexto.inconsistencias = &qryInconsistencias;
    // The grid shows the list as the import left it, also when the import throws.
    ModeloInconsistencias::Alteracao alteracao(*cxGridPendentesDBTV);
    return ImportacaoVisilog(contexto).processaRetorno(arquivoJSon);
}

}  // namespace kavro::routing
