/*
 * Writes the Pathfind vehicle file through the common Pathfind writer, one line per row of the
 * vehicle query. The open, write and close callbacks share the loaded rows, which exist only
 * between opening and closing.
 */
#include "routing/export/PathfindVeiculos.h"

#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/QueryRows.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/EscritorPathfind.h"
#include "routing/export/LayoutsPathfind.h"
#include "routing/export/ProgressoExportacao.h"

namespace kavro::routing {

std::optional<QString> exportaVeiculosPathfind(const QString& pasta, int /*codigoEmpresa*/, platform::DataSet& veiculos,
                                               ProgressoExportacao* progresso) {
    std::optional<platform::QueryRows> linhas;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_VEICULO";
    arquivo.assunto = "veículos";
    arquivo.abreConsultas = [&] {
        veiculos.close();
        linhas.emplace(veiculos.selectQuery());
        return linhas->rowCount();
    };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(linhaVeiculoPathfind(*linhas, linha));
    };
    arquivo.fechaConsultas = [&] {
        // The rows are released before their data set is closed.
        linhas.reset();
        veiculos.close();
    };
    // With no export run the file gets its name as soon as it is complete, so the success message
    // can be shown directly.
    const std::optional<QString> caminho = geraArquivoPathfind(pasta, arquivo, progresso, nullptr);
    if (caminho) {
        if (progresso) progresso->oculta();
        platform::ShowMessage(platform::MessageKind::Information, "Arquivo gerado com sucesso!");
    }
    return caminho;
}

}  // namespace kavro::routing
