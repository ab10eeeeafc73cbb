#pragma once
#include <QString>

namespace kavro::routing {

class ProgressoExportacao;

// The export folder must be configured (CAMINHO_GRAVACAO_ARQUIVO_EXP). When it is empty after
// trimming blanks, tells the user so in an error box, hides the progress panel and returns false.
bool verificaPastaExportacao(const QString& pasta, ProgressoExportacao* progresso);

}  // namespace kavro::routing
