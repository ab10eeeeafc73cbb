/*
 * Writes the Roadnet customer, product and order files. Customers and products each hand one query
 * and a line formatter to geraArquivoDeRegistros, and announce success only when a path comes
 * back. Orders take two queries, which must both be open before escrevePedidosEItens walks them
 * and fills two files in one pass. Finished files and the keys of the orders go to the
 * ArquivosDaExecucao that the caller shares between the writers.
 */
#include "routing/export/RoadnetArquivos.h"

#include "frame/DatabaseProcedures.h"
#include "platform/DataSet.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/EscritorPathfind.h"
#include "routing/export/ItensEmOrdem.h"
#include "routing/export/LayoutsRoadnet.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "routing/export/ProgressoExportacao.h"

#include <QDir>

namespace kavro::routing {

namespace {
constexpr const char* kArquivoGeradoRoadnetArquivos = "Arquivo gerado com sucesso!";

// The panel is optional: with a null pointer the writers do the same work and show no progress.
void ocultaPainelRoadnetArquivos(ProgressoExportacao* progresso) {
    if (progresso) progresso->oculta();
}

// Writes the Pedido and Produto files of the orders and hands both to the run; gives the Pedido
// file's path. The Pedido name is chosen first, then the Produto name.
QString escrevePedidosEItens(const QString& pasta, const platform::QueryRows& pedidos,
                             const platform::QueryRows& itens, ProgressoExportacao* progresso,
                             ArquivosDaExecucao& execucao) {
    preparaPastaRemessa(pasta, &execucao);
    // The server date is read once for both names, so a run that passes midnight cannot give the
    // pair different days.
    const QString data = dataComHifens(frame::DataHoraServidor().date());
    ArquivoTextoRemessa arquivoPedidos(pasta, "Pedido-" + data, ".txt");
    ArquivoTextoRemessa arquivoItens(pasta, "Produto-" + data, ".txt");
    if (progresso) {
        // The bar counts orders, not items: 3 orders give a maximum of 3 and the positions 0, 1
        // and 2.
        progresso->inicia(pedidos.rowCount(), "...");
        progresso->legenda("Gerando arquivo " + QDir::toNativeSeparators(arquivoPedidos.caminho()) + "...");
    }
    const int colunaPedido = pedidos.fieldIndex("SEQUENCIAL_PEDIDO");
    ItensEmOrdem itensDoPedido(itens);
    int numeroItem = 1;  // runs across the whole file, not restarted for each order
    for (int linha = 0; linha < pedidos.rowCount(); ++linha) {
        if (progresso) progresso->avanca(linha);
        const qint64 pedido = pedidos.integer(linha, colunaPedido);
        arquivoPedidos.escreveLinha(linhaPedidoRoadnet(pedidos, linha));
        itensDoPedido.doPedido(pedido, [&](int item) {
            // The number is used, then raised: with 2 items in the first order and 3 in the
            // second, the lines get 1, 2 and then 3, 4, 5.
            arquivoItens.escreveLinha(linhaItemRoadnet(itens, item, numeroItem++));
        });
        // Called for each order row, also when the order had no item line to write.
        execucao.carrega(pedido);
    }
    // Each file goes to the run as soon as it is complete: should the other fail, the run
    // removes it with the rest.
    const QString caminho = entregaArquivo(&execucao, arquivoPedidos.conclui());
    entregaArquivo(&execucao, arquivoItens.conclui());
    return caminho;
}
}  // namespace

std::optional<QString> exportaClientesRoadnet(const QString& pasta, int codigoEmpresa, platform::DataSet& clientes,
                                              ProgressoExportacao* progresso, ArquivosDaExecucao* execucao) {
    const std::optional<QString> caminho = geraArquivoDeRegistros(pasta, "REMESSA_CLIENTE", "clientes", clientes,
                                                                  codigoEmpresa, linhaClienteRoadnet, progresso, execucao);
    if (caminho) avisaGerado(execucao, kArquivoGeradoRoadnetArquivos);
    return caminho;
}

std::optional<QString> exportaProdutosRoadnet(const QString& pasta, int codigoEmpresa, int cargaInicial,
                                              platform::DataSet& produtos, ProgressoExportacao* progresso,
                                              ArquivosDaExecucao* execucao) {
    const std::optional<QString> caminho =
        geraArquivoDeRegistros(pasta, "REMESSA_PRODUTO", "produtos", produtos, empresaDoProduto(codigoEmpresa, cargaInicial),
                               linhaProdutoRoadnet, progresso, execucao);
    if (caminho) {
        ocultaPainelRoadnetArquivos(progresso);
        avisaGerado(execucao, kArquivoGeradoRoadnetArquivos);
    }
    return caminho;
}

std::optional<QString> exportaPedidosRoadnet(const QString& pasta, int codigoEmpresa, platform::DataSet& pedidos,
                                             platform::DataSet& itens, ProgressoExportacao* progresso,
                                             ArquivosDaExecucao& execucao) {
    // Declared outside the try so that the normal path and the catch close the same rows. fecha
    // captures them by reference and passes on both queries even when opening the first one threw
    // and linhasItens was never filled.
    LinhasRemessa linhasPedidos, linhasItens;
    auto fecha = [&] {
        fechaConsultaRemessa(itens, linhasItens);
        fechaConsultaRemessa(pedidos, linhasPedidos);
    };
    std::optional<QString> caminho;
    try {
        abreConsultaRemessa(pedidos, codigoEmpresa, linhasPedidos);
        abreConsultaRemessa(itens, codigoEmpresa, linhasItens);
        caminho = escrevePedidosEItens(pasta, *linhasPedidos, *linhasItens, progresso, execucao);
    } catch (const std::exception& erro) {
        // The queries are closed before the error box, so they do not stay open while the user
        // reads it.
        fecha();
        mostraFalhaRemessa("pedidos", erro);
        return std::nullopt;
    }
    fecha();
    ocultaPainelRoadnetArquivos(progresso);
    return caminho;
}

}  // namespace kavro::routing
