#pragma once
#include <QString>
#include <optional>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

class ArquivosDaExecucao;
class ProgressoExportacao;

// The Pathfind customer, product and order files (REMESSA_CLIENTE, REMESSA_PRODUTO,
// REMESSA_PEDIDO). Each writer opens its query (setting :CODIGO_EMPRESA where it has one),
// creates the folder, writes <folder>/REMESSA_…-dd-mm-yyyy.txt (the first free "_n" suffix when
// that name is taken) and returns the file's full path. The file is written aside and handed to
// the export run `execucao`, which gives it that name once the orders are recorded (null: the
// name is given as soon as the file is complete). nullopt when it failed: the error box
// "Não foi possível gerar o arquivo de remessa para …!" was shown and nothing of the file stays.
// The queries are closed at the end in every case.

// Customers: columns as `sqlRemessaCliente` gives them (ENDERECO and NUMERO apart).
std::optional<QString> exportaClientesPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& clientes,
                                               ProgressoExportacao* progresso, ArquivosDaExecucao* execucao = nullptr);

// Products. `cargaInicial` 0: :CODIGO_EMPRESA := the company, the progress panel is hidden at
// the end. 1 (the initial load, whose query has no company): the parameter is left alone and
// "Arquivo gerado com sucesso!" is shown at the end (in an export run, once it is published).
std::optional<QString> exportaProdutosPathfind(const QString& pasta, int codigoEmpresa, int cargaInicial,
                                               platform::DataSet& produtos, ProgressoExportacao* progresso,
                                               ArquivosDaExecucao* execucao = nullptr);

// Orders, each with all its items on one line. `itens` holds the items of every order of
// `pedidos` (as `sqlRemessaItensPedido` gives them: SEQUENCIAL_PEDIDO, the orders in the order
// of `pedidos`, then by product); both are read side by side, once.
// The progress panel is hidden at the end. The success message "Arquivos gerados com sucesso!"
// (`kMensagemArquivosPathfindGerados`) is the caller's, once the orders are recorded as sent.
std::optional<QString> exportaPedidosPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& pedidos,
                                              platform::DataSet& itens, ProgressoExportacao* progresso,
                                              ArquivosDaExecucao* execucao = nullptr);

inline const char* const kMensagemArquivosPathfindGerados = "Arquivos gerados com sucesso!";

}  // namespace kavro::routing
