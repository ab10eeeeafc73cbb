#pragma once
#include "platform/Spreadsheet.h"
#include "routing/export/RegistrosExportacao.h"

#include <QString>
#include <optional>

namespace kavro::routing {

struct DestinoRemessa;

// The two workbooks the Visilog planner is fed with, one worksheet each: row 1 the column titles
// (plain, as the planner's template has them), then one row per entry in list order. Texts are
// text cells (an empty text an empty cell), reals numbers (an unfilled one 0), the order's
// planned operation date a date cell shown "dd/mm/aaaa", or an empty cell when the order has none.

// "Pedidos_xls": the 24 columns of the orders (TPedidoRastreador, its first 24 fields).
platform::Sheet planilhaPedidosVisilog(const ListaPedidosRastreador& pedidos);
// "Clientes_xls": the 36 columns of the customers (TClienteRastreador, its first 36 fields).
platform::Sheet planilhaClientesVisilog(const ListaClientesRastreador& clientes);

// Writes one workbook into the export folder as `prefixo` + the server's stamp + ".xls"
// (PED14122026_175436.xls) and returns the name written, for the run to publish.
// - nullopt, and the run ends with nothing recorded: the export folder is not configured (the
//   user told, the panel hidden); a file of that name exists and the user did not agree to
//   replace it; the file could not be saved ("Erro ao Salvar o arquivo no caminho " + path).
// - When the user agrees, the workbook replaces the existing file, but only when the run
//   publishes its files: until then the old file stays as it was.
// - A workbook the writer refuses (a text or number a cell cannot hold) throws AppError before
//   any file is created.
std::optional<QString> gravaPlanilhaVisilog(const platform::Sheet& planilha, const QString& prefixo, int entradas,
                                            const DestinoRemessa& destino);

inline constexpr char kFormatoDataVisilog[] = "dd/mm/aaaa";
inline constexpr char kPerguntaSubstituirPlanilha[] =
    "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
inline constexpr char kErroSalvarPlanilha[] = "Erro ao Salvar o arquivo no caminho ";

}  // namespace kavro::routing
