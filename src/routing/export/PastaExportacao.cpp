/*
 * Stops an export early when no folder is configured.
 */
#include "routing/export/PastaExportacao.h"

#include "platform/Dialogs.h"
#include "routing/export/ProgressoExportacao.h"

namespace kavro::routing {

bool verificaPastaExportacao(const QString& pasta, ProgressoExportacao* progresso) {
    // Trimming serves the test only; the caller goes on using the folder text as configured.
    if (!pasta.trimmed().isEmpty()) return true;
    platform::ShowMessage(platform::MessageKind::Error,
                          "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos "
                          "Parâmetros Venda aba \"Roteirização\". Por favor verifique.");
    // Runs after the message box, and callers without a panel pass null.
    if (progresso) progresso->oculta();
    return false;
}

}  // namespace kavro::routing
