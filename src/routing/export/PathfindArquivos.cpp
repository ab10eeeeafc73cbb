/*
 * Writes the Pathfind customer, product and order files. Customers and products are one line per
 * query row, so they share one generic writer and differ in the line function they pass. Orders
 * need two queries read together, so they give the writer three callbacks that open the queries,
 * write one order and close the queries, sharing state through local variables.
 */
#include "routing/export/PathfindArquivos.h"

#include "platform/DataSet.h"
#include "platform/QueryRows.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/EscritorPathfind.h"
#include "routing/export/ItensEmOrdem.h"
#include "routing/export/LayoutsPathfind.h"
#include "routing/export/ProgressoExportacao.h"


namespace kavro::routing {

namespace {
void ocultaPainelPathfindArquivos(ProgressoExportacao* progresso) {
    if (progresso) progresso->oculta();
}
}  // namespace

std::optional<QString> exportaClientesPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& clientes,
                                               ProgressoExportacao* progresso, ArquivosDaExecucao* execucao) {
    return geraArquivoDeRegistros(pasta, "REMESSA_CLIENTE", "clientes", clientes, codigoEmpresa, linhaClientePathfind,
                                  progresso, execucao);
}

std::optional<QString> exportaProdutosPathfind(const QString& pasta, int codigoEmpresa, int cargaInicial,
                                               platform::DataSet& produtos, ProgressoExportacao* progresso,
                                               ArquivosDaExecucao* execucao) {
    const std::optional<QString> caminho =
        geraArquivoDeRegistros(pasta, "REMESSA_PRODUTO", "produtos", produtos, empresaDoProduto(codigoEmpresa, cargaInicial),
                               linhaProdutoPathfind, progresso, execucao);
    // Reached only on success; the panel goes away before the notice of the initial load.
    if (caminho) {
        ocultaPainelPathfindArquivos(progresso);
        if (cargaInicial == 1) avisaGerado(execucao, "Arquivo gerado com sucesso!");
    }
    return caminho;
}

std::optional<QString> exportaPedidosPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& pedidos,
                                              platform::DataSet& itens, ProgressoExportacao* progresso,
                                              ArquivosDaExecucao* execucao) {
    // The three callbacks capture these locals by reference, which holds because the writer runs
    // inside this function.
    LinhasRemessa linhasPedidos, linhasItens;
    std::optional<ItensEmOrdem> itensDoPedido;
    int colunaPedido = -1;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_PEDIDO";
    arquivo.assunto = "pedidos";
    arquivo.abreConsultas = [&] {
        // The count returned is that of the orders, since a record of the file is one order and
        // not one item.
        const int quantos = abreConsultaRemessa(pedidos, codigoEmpresa, linhasPedidos);
        abreConsultaRemessa(itens, codigoEmpresa, linhasItens);
        // The item reader works over the open item rows, so it can be built only after they are
        // loaded.
        itensDoPedido.emplace(*linhasItens);
        colunaPedido = linhasPedidos->fieldIndex("SEQUENCIAL_PEDIDO");
        return quantos;
    };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        const qint64 pedido = linhasPedidos->integer(linha, colunaPedido);
        texto.escreve(partePedidoPathfind(*linhasPedidos, linha));
        // Items are read forward alongside the orders, so the orders must be visited in query
        // order; skipping or reordering them would break the pairing.
        itensDoPedido->doPedido(pedido, [&](int item) { texto.escreve(parteItemPathfind(*linhasItens, item)); });
        // The order number is handed to the run only after all its parts are written.
        if (execucao) execucao->carrega(pedido);
    };
    arquivo.fechaConsultas = [&] {
        // Dropped first because it refers to the item rows released below.
        itensDoPedido.reset();
        fechaConsultaRemessa(pedidos, linhasPedidos);
        fechaConsultaRemessa(itens, linhasItens);
    };
    const std::optional<QString> caminho = geraArquivoPathfind(pasta, arquivo, progresso, execucao);
    if (caminho) ocultaPainelPathfindArquivos(progresso);
    return caminho;
}

}  // namespace kavro::routing
