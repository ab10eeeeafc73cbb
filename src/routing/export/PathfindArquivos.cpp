#include "routing/export/PathfindArquivos.h"

#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/QueryRows.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/EscritorPathfind.h"
#include "routing/export/LayoutsPathfind.h"
#include "routing/export/ProgressoExportacao.h"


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

// The items of the orders, read alongside them: the item query lists the items in the order
// query's order of orders, so the items of an order are the ones that follow the last order's.
class ItensEmOrdem {
public:
    explicit ItensEmOrdem(const platform::QueryRows& itens)
        : m_itens(itens), m_colunaPedido(itens.fieldIndex("SEQUENCIAL_PEDIDO")) {}

    void escreveDoPedido(qint64 pedido, ArquivoTextoRemessa& texto) {
        for (; m_proximo < m_itens.rowCount() && m_itens.value(m_proximo, m_colunaPedido).toLongLong() == pedido;
             ++m_proximo)
            texto.escreve(parteItemPathfind(m_itens, m_proximo));
    }

private:
    const platform::QueryRows& m_itens;
    int m_colunaPedido;
    int m_proximo = 0;
};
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
    std::optional<ItensEmOrdem> itensDoPedido;
    int colunaPedido = -1;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = "REMESSA_PEDIDO";
    arquivo.assunto = "pedidos";
    arquivo.abreConsultas = [&] {
        const int quantos = abreDaEmpresa(pedidos, codigoEmpresa, linhasPedidos);
        abreDaEmpresa(itens, codigoEmpresa, linhasItens);
        itensDoPedido.emplace(*linhasItens);
        colunaPedido = linhasPedidos->fieldIndex("SEQUENCIAL_PEDIDO");
        return quantos;
    };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) {
        texto.escreve(partePedidoPathfind(*linhasPedidos, linha));
        itensDoPedido->escreveDoPedido(linhasPedidos->value(linha, colunaPedido).toLongLong(), texto);
    };
    arquivo.fechaConsultas = [&] {
        itensDoPedido.reset();
        fecha(pedidos, linhasPedidos);
        fecha(itens, linhasItens);
    };
    const std::optional<QString> caminho = geraArquivoPathfind(pasta, arquivo, progresso, execucao);
    if (caminho) ocultaPainel(progresso);
    return caminho;
}

}  // namespace kavro::routing
