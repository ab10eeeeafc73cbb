#include "routing/import/ImportacaoPathfind.h"

#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "routing/import/ArquivoRetorno.h"
#include "routing/import/DespesaPedagio.h"

namespace kavro::routing {

double ImportacaoPathfind::processaRetorno(const QString& caminho) {
    if (m_contexto.inconsistencias) m_contexto.inconsistencias->limpa();
    QByteArray bytes;
    try {
        bytes = leArquivoRetorno(caminho);
    } catch (const AppError& e) {
        return erroImportacao(e.message());
    }
    return importa(nomeArquivoRetorno(caminho), bytes);
}

double ImportacaoPathfind::importa(const QString& nomeArquivo, const QByteArray& bytes) {
    if (m_contexto.inconsistencias) m_contexto.inconsistencias->limpa();
    RetornoPathfind retorno;
    try {
        retorno = interpretaRetornoPathfind(bytes);
    } catch (const CabecalhoPathfindInvalido& e) {
        platform::ShowMessage(platform::MessageKind::Information, "Não foi possível importar o arquivo!\r" + e.message());
        return erroImportacao(QString::fromLatin1(kTextoAbortoSilencioso));
    } catch (const AppError& e) {
        return erroImportacao(e.message());
    }
    ImportacaoRotas importacao(m_contexto, Roteirizador::Pathfind);
    return importacao.executa(nomeArquivo, bytes, [&] {
        for (const RotaPathfind& rota : retorno.rotas) importaRota(importacao, rota);
    });
}

void ImportacaoPathfind::importaRota(ImportacaoRotas& importacao, const RotaPathfind& rota) {
    const RomaneioRota romaneio = importacao.criaRomaneio(rota.placa, rota.distancia, rota.pedagio);
    if (m_contexto.idTipoDespesaPedagio.value_or(0) > 0 && rota.pedagio > 0) {
        // Without a registered vehicle there is no owner to book the toll for: the route's
        // "Veículo não cadastrado." row stands for it as one inconsistency.
        if (romaneio.codigoVeiculo < 1)
            importacao.contaInconsistencia();
        else
            lancaDespesaPedagio(importacao, romaneio, *m_contexto.idTipoDespesaPedagio, rota);
    }
    if (rota.desenho)
        platform::Query::execute("UPDATE KAVRO_VEN.ROMANEIO SET POLYLINE_ROTEIRIZADOR = :POLYLINE_ROTEIRIZADOR "
                                 "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                                 {{"POLYLINE_ROTEIRIZADOR", *rota.desenho},
                                  {"SEQUENCIAL_ROMANEIO", romaneio.sequencialRomaneio}});
    for (const PedidoPathfind& pedido : rota.pedidos) {
        if (!importacao.pedidoAceito(romaneio, pedido.pedido)) continue;
        const qint64 localEntrega =
            importacao.vinculaPedido(romaneio, pedido.pedido, pedido.placa, pedido.ordemCarregamento);
        importacao.atualizaCoordenadas(localEntrega, pedido.cliente, pedido.latitude, pedido.longitude);
    }
}

}  // namespace kavro::routing
