#pragma once
#include "platform/QueryRows.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace kavro::platform {
class DataSet;
}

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

// The writers of one record per row of one query (customers, products of either planner):
// `registro` gives a row's record; the company is set on the query when given.
using RegistroRemessa = QString (*)(const platform::QueryRows& linhas, int linha);
std::optional<QString> geraArquivoDeRegistros(const QString& pasta, const QString& nomeBase, const QString& assunto,
                                              platform::DataSet& consulta, std::optional<int> codigoEmpresa,
                                              RegistroRemessa registro, ProgressoExportacao* progresso,
                                              ArquivosDaExecucao* execucao);

// The company a product query is filtered by: the export's (flag 0); none for the initial load
// (flag 1), whose product query has no company.
inline std::optional<int> empresaDoProduto(int codigoEmpresa, int cargaInicial) {
    return cargaInicial == 0 ? std::optional(codigoEmpresa) : std::nullopt;
}

// Pieces of a writer run, shared by the planners' writers.

// The rows of an export query, read where the database client holds them: tens of thousands of
// rows are written once each, so the data set only carries the select and its parameters.
using LinhasRemessa = std::optional<platform::QueryRows>;
// Closes the query, sets its :CODIGO_EMPRESA when a company is given (a query without that
// parameter gets none), runs it into `linhas` and gives its number of rows.
int abreConsultaRemessa(platform::DataSet& consulta, std::optional<int> codigoEmpresa, LinhasRemessa& linhas);
// Lets the rows go and closes the query.
void fechaConsultaRemessa(platform::DataSet& consulta, LinhasRemessa& linhas);
// Creates the folder with its parents (AppError when it cannot). Outside an export run, the
// temporary files that ended runs left in it are cleared first.
void preparaPastaRemessa(const QString& pasta, const ArquivosDaExecucao* execucao);
// The error box of a writer that failed: "Não foi possível gerar o arquivo de remessa para
// <assunto>! ", a line break, "Ocorreu o seguinte erro: " and the error's own message.
void mostraFalhaRemessa(const QString& assunto, const std::exception& erro);

}  // namespace kavro::routing
