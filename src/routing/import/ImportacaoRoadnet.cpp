#include "routing/import/ImportacaoRoadnet.h"

namespace kavro::routing {

double ImportacaoRoadnet::processaRetorno(const QString& caminho) {
    const QByteArray bytes = leArquivoRetorno(caminho);
    return importa(nomeArquivoRetorno(caminho), bytes);
}

double ImportacaoRoadnet::importa(const QString& nomeArquivo, const QByteArray& bytes) {
    if (m_contexto.inconsistencias) m_contexto.inconsistencias->limpa();
    // A file that is no text at all goes to the exception dialog; a line that does not read is
    // the import's own error.
    const QStringList linhas = linhasRetorno(bytes);
    RetornoRoadnet retorno;
    try {
        retorno = interpretaLinhasRoadnet(linhas);
    } catch (const AppError& e) {
        return erroImportacao(e.message());
    }
    ImportacaoRotas importacao(m_contexto, Roteirizador::Roadnet);
    return importacao.executa(nomeArquivo, bytes, [&] {
        importacao.preparaPedidos(retorno.pedidos());
        for (const RotaRoadnet& rota : retorno.rotas) importaRota(importacao, rota);
    });
}

void ImportacaoRoadnet::importaRota(ImportacaoRotas& importacao, const RotaRoadnet& rota) {
    const RomaneioRota romaneio = importacao.criaRomaneio(rota.placa, rota.distancia, 0);
    for (const PedidoRoadnet& pedido : rota.pedidos) {
        // The checks record each line's own plate; the route keeps the vehicle of its first line.
        RomaneioRota daLinha = romaneio;
        daLinha.placa = pedido.placa;
        if (!importacao.pedidoAceito(daLinha, pedido.pedido)) continue;
        importacao.vinculaPedido(romaneio, pedido.pedido, pedido.placa, pedido.ordemCarregamento);
    }
}

}  // namespace kavro::routing
