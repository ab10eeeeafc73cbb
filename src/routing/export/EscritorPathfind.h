#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace kavro::routing {

class ArquivoTextoRemessa;
class ArquivosDaExecucao;
class ProgressoExportacao;

// One Pathfind file being written from one query: what differs between the files.
struct ArquivoPathfind {
    QString nomeBase;  // "REMESSA_CLIENTE", "REMESSA_PRODUTO", "REMESSA_PEDIDO", "REMESSA_VEICULO"
    QString assunto;   // "clientes", "produtos", "pedidos", "veículos" (in the failure message)
    // Runs the query (and any query the lines read) and gives the number of lines.
    std::function<int()> abreConsultas;
    // Writes the record of one row of the query, without the line end.
    std::function<void(ArquivoTextoRemessa&, int linha)> escreveRegistro;
    // Lets the queries' rows go, after success or failure.
    std::function<void()> fechaConsultas;
};

// The common run of the Pathfind writers: opens the queries, creates the folder, creates
// <folder>/<nomeBase>-dd-mm-yyyy.txt (server date; the first free "_n" suffix when taken),
// writes one line per row with the progress shown, and returns the file's full path. The file is
// written aside and handed to `execucao`, which gives it that name once the run's orders are
// recorded; without a run it gets its name as soon as it is complete.
// On any error: "Não foi possível gerar o arquivo de remessa para <assunto>! " in an error box
// with the error's own message, the file removed, nullopt returned.
std::optional<QString> geraArquivoPathfind(const QString& pasta, const ArquivoPathfind& arquivo,
                                           ProgressoExportacao* progresso, ArquivosDaExecucao* execucao);

}  // namespace kavro::routing
