#include "routing/export/PathfindArquivos.h"

#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/EscritorPathfind.h"
#include "routing/export/LayoutsPathfind.h"
#include "routing/export/ProgressoExportacao.h"

#include <QHash>
#include <QVector>

namespace kavro::routing {

namespace {
void abreDaEmpresa(platform::DataSet& consulta, int codigoEmpresa) {
    consulta.close();
    consulta.setParam("CODIGO_EMPRESA", codigoEmpresa);
    consulta.open();
}

void ocultaPainel(ProgressoExportacao* progresso) {
    if (progresso) progresso->oculta();
}

// The rows of the item query of each order.
QHash<qint64, QVector<int>> itensPorPedido(const platform::DataSet& itens) {
    QHash<qint64, QVector<int>> porPedido;
    for (int linha = 0; linha < itens.rowCount(); ++linha)
        porPedido[itens.value(linha, "SEQUENCIAL_PEDIDO").toLongLong()].push_back(linha);
    return porPedido;
}
}  // namespace

std::optional<QString> exportaClientesPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& clientes,
                                               ProgressoExportacao* progresso, ArquivosDaExecucao* execucao) {
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_CLIENTE";
    arquivo.assunto = "clientes";
    arquivo.consulta = &clientes;
    arquivo.abreConsultas = [&] { abreDaEmpresa(clientes, codigoEmpresa); };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(linhaClientePathfind(clientes, linha));
    };
    arquivo.fechaConsultas = [&] { clientes.close(); };
    return geraArquivoPathfind(pasta, arquivo, progresso, execucao);
}

std::optional<QString> exportaProdutosPathfind(const QString& pasta, int codigoEmpresa, int cargaInicial,
                                               platform::DataSet& produtos, ProgressoExportacao* progresso,
                                               ArquivosDaExecucao* execucao) {
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_PRODUTO";
    arquivo.assunto = "produtos";
    arquivo.consulta = &produtos;
    arquivo.abreConsultas = [&] {
        if (cargaInicial == 0) {
            abreDaEmpresa(produtos, codigoEmpresa);
        } else {
            produtos.close();
            produtos.open();
        }
    };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(linhaProdutoPathfind(produtos, linha));
    };
    arquivo.fechaConsultas = [&] { produtos.close(); };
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
    QHash<qint64, QVector<int>> itensDoPedido;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_PEDIDO";
    arquivo.assunto = "pedidos";
    arquivo.consulta = &pedidos;
    arquivo.abreConsultas = [&] {
        abreDaEmpresa(pedidos, codigoEmpresa);
        abreDaEmpresa(itens, codigoEmpresa);
        itensDoPedido = itensPorPedido(itens);
    };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(partePedidoPathfind(pedidos, linha));
        const qint64 pedido = pedidos.value(linha, "SEQUENCIAL_PEDIDO").toLongLong();
        for (int item : itensDoPedido.value(pedido)) texto.escreve(parteItemPathfind(itens, item));
    };
    arquivo.fechaConsultas = [&] {
        pedidos.close();
        itens.close();
    };
    const std::optional<QString> caminho = geraArquivoPathfind(pasta, arquivo, progresso, execucao);
    if (caminho) ocultaPainel(progresso);
    return caminho;
}

}  // namespace kavro::routing
