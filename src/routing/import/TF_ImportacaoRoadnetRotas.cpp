/*
 * Hands a Roadnet file to its importer through the base screen's `importa`, which supplies the
 * context.
 */
#include "routing/import/TF_ImportacaoRoadnetRotas.h"

#include "routing/import/ImportacaoRoadnet.h"

namespace kavro::routing {

TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas(QWidget* parent)
    : TF_InconsistenciasImportacao("F_ImportacaoRoadnetRotas", QString::fromUtf8("Importação Roadnet Inconsistências"),
                                   parent) {}

// The importer is built for this one call, so nothing of it carries over to the next file.
double TF_ImportacaoRoadnetRotas::processaRetorno(const QString& caminho, int codigo_empresa) {
    return importa(codigo_empresa, [&](const ContextoImportacao& contexto) {
        return ImportacaoRoadnet(contexto).processaRetorno(caminho);
    });
}

}  // namespace kavro::routing
