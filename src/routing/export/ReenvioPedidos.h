#pragma once
#include "routing/export/ExportacaoPedidos.h"
#include "routing/export/RegistrosExportacao.h"

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// "&Gerar" on the "Enviados" page: writes the planner files again for the ticked orders that the
// sent grid shows (`contexto.pedidos` is `Q_PedidosEnviados`, `contexto.linhasGrade` the rows
// the grid shows) and records the new file name for them. The same run as the export of pending
// orders, with its own question and, for Visilog, every customer of the ticked orders sent as
// changed ("A"). Those rows, and only they, become records and go into key list 1 (a ticked row
// the grid's filter hides is left out of both). Layout 5 writes the Roadnet files. The first
// writer that fails ends the run with nothing recorded and no file left. Returns true when the
// files were written and the orders recorded.
bool geraArquivosReenvio(const ContextoExportacao& contexto);

// The re-send's Visilog records of one ticked row: its order and, the first time its customer is
// met, the customer as changed ("A"); the street number cut to 15 characters in both.
void montaVisilogReenvio(const platform::DataSet& linhas, int linha, ListaPedidosRastreador& pedidos,
                         ListaClientesRastreador& clientes);

inline constexpr char kConfirmacaoReenvio[] = "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?";

}  // namespace kavro::routing
