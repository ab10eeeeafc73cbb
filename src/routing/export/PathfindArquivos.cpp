#include "routing/export/PathfindArquivos.h"

#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/QueryRows.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/EscritorPathfind.h"
#include "routing/export/LayoutsPathfind.h"
#include "routing/export/ProgressoExportacao.h"

#include <QHash>
#include <QVector>

namespace kavro::routing {

namespace {
using Linhas = std::optional<platform::QueryRows>;

// The query's rows are read where the database client holds them: tens of thousands of rows are
// written once each, so the data set only carries the select and its company.
int abreDaEmpresa(platform::DataSet& consulta, int codigoEmpresa, Linhas& linhas) {
    consulta.close();
    consulta.setParam("CODIGO_EMPRESA", codigoEmpresa);
    linhas.emplace(consulta.selectQuery());
    return linhas->rowCount();
}

void fecha(platform::DataSet& consulta, Linhas& linhas) {
    linhas.reset();
    consulta.close();
}

void ocultaPainel(ProgressoExportacao* progresso) {
    if (progresso) progresso->oculta();
}

// The rows of the item query of each order.
QHash<qint64, QVector<int>> itensPorPedido(const platform::QueryRows& itens) {
    QHash<qint64, QVector<int>> porPedido;
    const int pedido = itens.fieldIndex("SEQUENCIAL_PEDIDO");
    for (int linha = 0; linha < itens.rowCount(); ++linha)
        porPedido[itens.value(linha, pedido).toLongLong()].push_back(linha);
    return porPedido;
}
}  // namespace

std::optional<QString> exportaClientesPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& clientes,
                                               ProgressoExportacao* progresso, ArquivosDaExecucao* execucao) {
    Linhas linhas;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_CLIENTE";
    arquivo.assunto = "clientes";
    arquivo.abreConsultas = [&] { return abreDaEmpresa(clientes, codigoEmpresa, linhas); };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(linhaClientePathfind(*linhas, linha));
    };
    arquivo.fechaConsultas = [&] { fecha(clientes, linhas); };
    return geraArquivoPathfind(pasta, arquivo, progresso, execucao);
}

std::optional<QString> exportaProdutosPathfind(const QString& pasta, int codigoEmpresa, int cargaInicial,
                                               platform::DataSet& produtos, ProgressoExportacao* progresso,
                                               ArquivosDaExecucao* execucao) {
    Linhas linhas;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_PRODUTO";
    arquivo.assunto = "produtos";
    arquivo.abreConsultas = [&] {
        if (cargaInicial == 0) return abreDaEmpresa(produtos, codigoEmpresa, linhas);
        produtos.close();
        linhas.emplace(produtos.selectQuery());
        return linhas->rowCount();
    };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(linhaProdutoPathfind(*linhas, linha));
    };
    arquivo.fechaConsultas = [&] { fecha(produtos, linhas); };
    const std::optional<QString> caminho = geraArquivoPathfind(pasta, arquivo, progresso, execucao);
    if (caminho) {
        ocultaPainel(progresso);
        if (cargaInicial == 1) platform::ShowMessage(platform::MessageKind::Information, "Arquivo gerado com sucesso!");
    }
    return caminho;
}

std::optional<QString> exportaPedidosPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& pedidos,
                                              platform::DataSet& itens, ProgressoExportacao* progresso,
                                              ArquivosDaExecucao* execucao) {
    Linhas linhasPedidos, linhasItens;
    QHash<qint64, QVector<int>> itensDoPedido;
    int colunaPedido = -1;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_PEDIDO";
    arquivo.assunto = "pedidos";
    arquivo.abreConsultas = [&] {
        const int quantos = abreDaEmpresa(pedidos, codigoEmpresa, linhasPedidos);
        abreDaEmpresa(itens, codigoEmpresa, linhasItens);
        itensDoPedido = itensPorPedido(*linhasItens);
        colunaPedido = linhasPedidos->fieldIndex("SEQUENCIAL_PEDIDO");
        return quantos;
    };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(partePedidoPathfind(*linhasPedidos, linha));
        const qint64 pedido = linhasPedidos->value(linha, colunaPedido).toLongLong();
        for (int item : itensDoPedido.value(pedido)) texto.escreve(parteItemPathfind(*linhasItens, item));
    };
    arquivo.fechaConsultas = [&] {
        fecha(pedidos, linhasPedidos);
        fecha(itens, linhasItens);
    };
    const std::optional<QString> caminho = geraArquivoPathfind(pasta, arquivo, progresso, execucao);
    if (caminho) ocultaPainel(progresso);
    return caminho;
}

}  // namespace kavro::routing
