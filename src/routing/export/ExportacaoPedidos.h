#pragma once
#include "routing/export/IntegracaoPedidos.h"
#include "routing/export/ProgressoExportacao.h"
#include "routing/export/RegistrosExportacao.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// What the export of pending orders reads from the main screen.
struct ContextoExportacao {
    // `Q_Pedidos`: the pending list with its ticks (SELECIONADO = 1).
    platform::DataSet* pedidos = nullptr;
    // The rows of `pedidos` that the pending grid shows, in the grid's order (groups expanded,
    // after the grid's own filter). These ticked rows, and only they, become records, go into
    // key list 1 and are recorded as sent. Not set: every row of `pedidos`, in its order.
    std::optional<QVector<int>> linhasGrade;
    // `Q_Parametros`: the chosen company's KAVRO_VEN.PARAMETROS row (LAYOUT_EXPORTACAO_DADOS,
    // CAMINHO_GRAVACAO_ARQUIVO_EXP), read from its first row.
    platform::DataSet* parametros = nullptr;
    // CODIGO_EMPRESA of the company chosen in `Q_Empresa`.
    int codigoEmpresa = 0;
    // The progress panel; may be null.
    ProgressoExportacao* progresso = nullptr;
    // The screen's search (`B_Localizar`), run once after orders were recorded; may be empty.
    std::function<void()> atualizaListas;
};

// "&Gerar" on the "Pendentes" page: asks for confirmation, writes the ticked orders in the
// company's planner layout (LAYOUT_EXPORTACAO_DADOS: 1 generic planner, 2 Visilog, 5 Roadnet,
// any other value Pathfind) to the export folder and records them as sent.
//
// Returns true when the files were written and the orders recorded (the success message shown).
// Returns false when nothing was recorded: the user did not confirm, nothing was ticked (said so
// for every planner), a guard refused the run or a value did not fit its field (its message
// shown, the progress panel hidden), or a Pathfind or Roadnet writer failed (its message shown).
// The run claims its orders: when another user's run recorded some of them as sent since they
// were listed, or does so at the same instant (this recording waits for it), the run records
// nothing, publishes no file and names those orders (for Visilog also the customers it would
// send again as new) in a warning, after the lists are refreshed.
// The files are written under temporary names and get their final names only once the orders
// are recorded, so a run that fails or is killed before that leaves no file a planner reads.
// Likewise every success notice of the run (a writer's own, then the run's) is shown only then: a
// refused or failed run shows its refusal or error alone.
// For Visilog it also returns false when the user would not replace a workbook of the same name
// or a workbook could not be saved (its message shown).
// Database errors and files that cannot be written are thrown as kavro::AppError after the
// same clean-up; the caller's handler guard reports them. Nothing is recorded after a failure;
// a failed recording's message ends with `kNenhumPedidoRegistrado`. A file the file system
// refuses its final name after the recording is kept, and the thrown message names it.
bool geraArquivosRemessa(const ContextoExportacao& contexto);

// How a run builds its Visilog lists from one ticked row: the order always, its customer as the
// run's rule says (the export: only a customer due to be sent; the re-send: every customer).
using MontaRegistrosVisilog = std::function<void(const platform::DataSet& linhas, int linha, ListaPedidosRastreador& pedidos,
                                                 ListaClientesRastreador& clientes)>;

// The run geraArquivosRemessa makes, asking `confirmacao` first, building the Visilog lists with
// `montaVisilog` and recording as `registro` says; the re-send of sent orders is the same run
// with its own question and rule, recording its orders again instead of claiming them.
bool executaRemessa(const ContextoExportacao& contexto, const QString& confirmacao, const MontaRegistrosVisilog& montaVisilog,
                    ModoRegistro registro);

// Closes the message of a recording that failed: its orders stay pending.
inline const char* const kNenhumPedidoRegistrado = "Nenhum pedido foi registrado como enviado.";

}  // namespace kavro::routing
