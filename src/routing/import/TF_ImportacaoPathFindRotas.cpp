/*
 * Runs the two Pathfind layouts through the base screen's `importa`, which supplies the context
 * and refreshes the grid; only the importer method differs.
 */
#include "routing/import/TF_ImportacaoPathFindRotas.h"

#include "routing/import/ImportacaoPathfind.h"

namespace kavro::routing {

TF_ImportacaoPathFindRotas::TF_ImportacaoPathFindRotas(QWidget* parent)
    : TF_InconsistenciasImportacao("F_ImportacaoPathFindRotas", QString::fromUtf8("Importação Pathfind Inconsistências"),
                                   parent) {}

// Capturing `caminho` by reference is sound because `importa` runs the lambda before it returns.
double TF_ImportacaoPathFindRotas::processaRetorno(const QString& caminho, int codigo_empresa) {
    return importa(codigo_empresa, [&](const ContextoImportacao& contexto) {
        return ImportacaoPathfind(contexto).processaRetorno(caminho);
    });
}

double TF_ImportacaoPathFindRotas::processaRetorno14_6(const QString& caminho, int codigo_empresa) {
    return importa(codigo_empresa, [&](const ContextoImportacao& contexto) {
        return ImportacaoPathfind(contexto).processaRetorno14_6(caminho);
    });
}

}  // namespace kavro::routing
