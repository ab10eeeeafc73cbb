#pragma once
#include <QString>
#include <optional>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

class ArquivosDaExecucao;
class ProgressoExportacao;

// The Roadnet files: REMESSA_CLIENTE (the Pathfind customer record with "," in the
// coordinates), REMESSA_PRODUTO (CODIGO_PRODUTO;DESCRICAO;) and the pair Pedido (one line per
// order) and Produto (one line per item). They follow the Pathfind file rules: the folder is
// created, each file is named <folder>/<name>-dd-mm-yyyy.txt (server date; the first free "_n"
// when taken, each name by itself), written in Windows-1252 with CR LF, written aside and handed
// to the export run `execucao`, which gives it its name once the orders are recorded (null: the
// name is given as soon as the file is complete). nullopt when a writer failed: its error box
// "Não foi possível gerar o arquivo de remessa para …!" was shown and nothing of its files
// stays. The queries are closed at the end in every case. A writer's success notice is shown
// when its file has its name: in an export run, only once the run is recorded and published
// (a refused or failed run says nothing of the files it wrote aside).

// Customers: columns as `sqlRemessaCliente` gives them. Ends with "Arquivo gerado com sucesso!";
// the progress panel stays as it is.
std::optional<QString> exportaClientesRoadnet(const QString& pasta, int codigoEmpresa, platform::DataSet& clientes,
                                              ProgressoExportacao* progresso, ArquivosDaExecucao* execucao = nullptr);

// Products. `cargaInicial` 0: :CODIGO_EMPRESA := the company; 1 (the initial load, whose query
// has no company): the parameter is left alone. Ends by hiding the progress panel and with
// "Arquivo gerado com sucesso!" in both cases.
std::optional<QString> exportaProdutosRoadnet(const QString& pasta, int codigoEmpresa, int cargaInicial,
                                              platform::DataSet& produtos, ProgressoExportacao* progresso,
                                              ArquivosDaExecucao* execucao = nullptr);

// Orders and their items, written together: the Pedido file, whose path is returned, and the
// Produto file, its items numbered 1, 2, … across the whole file. `itens` holds the items of
// every order of `pedidos` (as `sqlRemessaItensPedido` gives them), both read side by side,
// once. The two files always belong to an export run: neither gets its name before the
// orders are recorded, and a failure leaves neither. The progress panel is hidden at the end;
// the success message "Arquivos gerados com sucesso!" is the caller's, once the orders are
// recorded as sent.
std::optional<QString> exportaPedidosRoadnet(const QString& pasta, int codigoEmpresa, platform::DataSet& pedidos,
                                             platform::DataSet& itens, ProgressoExportacao* progresso,
                                             ArquivosDaExecucao& execucao);

}  // namespace kavro::routing
