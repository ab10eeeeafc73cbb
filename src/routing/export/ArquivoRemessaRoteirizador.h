#pragma once
#include "routing/export/RegistrosExportacao.h"

#include <QString>
#include <optional>

namespace kavro::routing {

class ArquivosDaExecucao;
class ProgressoExportacao;

// Where a planner's files go: the export folder (CAMINHO_GRAVACAO_ARQUIVO_EXP), the progress
// panel that shows the writing (may be null) and the export run that publishes the files once
// its orders are recorded (null: each file is published as soon as it is written).
struct DestinoRemessa {
    QString pasta;
    ProgressoExportacao* progresso = nullptr;
    ArquivosDaExecucao* execucao = nullptr;
};

// `gravaArquivoRemessa`: writes one list of an export run as the generic planner's text file
// (orders "PED…txt", customers "CLI…txt") or, for Visilog, its workbook, and returns the name
// of the file written (without the folder).
// - nullopt: the export folder is not configured; the user was told and the panel hidden.
// - The name carries the server's date and time (PED14122026_175436.txt) and, when that name is
//   taken, the first free suffix (_1, _2, …): an earlier file is never replaced.
// - The file is written aside and handed to the run (`destino.execucao`), which gives it that
//   name once the orders are recorded.
// - A file that cannot be created or written throws AppError; nothing of it stays on disk.
std::optional<QString> gravaArquivoRemessa(const ListaPedidosRoteirizador& pedidos, const DestinoRemessa& destino);
std::optional<QString> gravaArquivoRemessa(const ListaClientesRoteirizador& clientes, const DestinoRemessa& destino);
// The Visilog workbooks "PED…xls" ("Pedidos_xls") and "CLI…xls" ("Clientes_xls"), written as
// gravaPlanilhaVisilog says (PlanilhasVisilog.h): unlike the text files, a workbook of the same
// name is replaced when the user agrees, and nullopt also means the user refused to replace it or
// the workbook could not be saved (the run then records nothing).
std::optional<QString> gravaArquivoRemessa(const ListaPedidosRastreador& pedidos, const DestinoRemessa& destino);
std::optional<QString> gravaArquivoRemessa(const ListaClientesRastreador& clientes, const DestinoRemessa& destino);

}  // namespace kavro::routing
