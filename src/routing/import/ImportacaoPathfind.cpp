/*
 * Turns a parsed Pathfind file into load lists by driving the shared import object. The file is
 * interpreted completely first; then executa runs the steps that prepare all orders and handle the
 * routes one after another, each route creating its load list before its toll, drawing and orders.
 * The four public methods differ only in their source, path or bytes, and in the layout. A
 * mismatched monitoring route sets a flag that is looked at once all routes are done.
 */
#include "routing/import/ImportacaoPathfind.h"

#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "routing/import/ArquivoRetorno.h"
#include "routing/import/DespesaPedagio.h"

namespace kavro::routing {

namespace {

// Gathers the order numbers of all routes in file order, repeats included, so they can be prepared
// in one call.
QVector<qint64> pedidosDoArquivo(const RetornoPathfind& retorno) {
    QVector<qint64> pedidos;
    for (const RotaPathfind& rota : retorno.rotas)
        for (const PedidoPathfind& pedido : rota.pedidos) pedidos.append(pedido.pedido);
    return pedidos;
}

}  // namespace

double ImportacaoPathfind::processaRetorno(const QString& caminho) { return processa(caminho, LayoutPathfind::Simples); }

double ImportacaoPathfind::importa(const QString& nomeArquivo, const QByteArray& bytes) {
    return importaLayout(nomeArquivo, bytes, LayoutPathfind::Simples);
}

double ImportacaoPathfind::processaRetorno14_6(const QString& caminho) {
    return processa(caminho, LayoutPathfind::Monitoramento);
}

double ImportacaoPathfind::importa14_6(const QString& nomeArquivo, const QByteArray& bytes) {
    return importaLayout(nomeArquivo, bytes, LayoutPathfind::Monitoramento);
}

double ImportacaoPathfind::processa(const QString& caminho, LayoutPathfind layout) {
    // The list is emptied before the file is read, so that a failed read does not leave the rows
    // of an earlier import on show.
    if (m_contexto.inconsistencias) m_contexto.inconsistencias->limpa();
    QByteArray bytes;
    try {
        bytes = leArquivoRetorno(caminho);
    } catch (const AppError& e) {
        return erroImportacao(e.message());
    }
    return importaLayout(nomeArquivoRetorno(caminho), bytes, layout);
}

double ImportacaoPathfind::importaLayout(const QString& nomeArquivo, const QByteArray& bytes, LayoutPathfind layout) {
    // Emptied here too, because imports from bytes start at this method.
    if (m_contexto.inconsistencias) m_contexto.inconsistencias->limpa();
    RetornoPathfind retorno;
    try {
        retorno = interpretaRetornoPathfind(bytes, layout);
    } catch (const CabecalhoPathfindInvalido& e) {
        // An invalid header has its own dialog, so the error is then reported with the fixed text
        // instead of its message.
        platform::ShowMessage(platform::MessageKind::Information, "Não foi possível importar o arquivo!\r" + e.message());
        return erroImportacao(QString::fromLatin1(kTextoAbortoSilencioso));
    } catch (const AppError& e) {
        return erroImportacao(e.message());
    }
    // The object can run several imports; without this reset, one mismatch would also end the next
    // import with -1.
    m_idRouteDiferente = false;
    ImportacaoRotas importacao(m_contexto, Roteirizador::Pathfind);
    return importacao.executa(nomeArquivo, bytes, [&] {
        importacao.preparaPedidos(pedidosDoArquivo(retorno));
        for (const RotaPathfind& rota : retorno.rotas) importaRota(importacao, rota, layout, retorno.idRoute);
        // Checked after the last route, so the remaining orders are still examined and their
        // inconsistencies listed before the end is replaced.
        if (m_idRouteDiferente)
            importacao.substituiFimComInconsistencias(QString::fromUtf8(kIdRouteDiferente), -1);
    });
}

void ImportacaoPathfind::importaRota(ImportacaoRotas& importacao, const RotaPathfind& rota, LayoutPathfind layout,
                                     const QString& idRoute) {
    // The load list must exist first: the toll, the drawing and the order links all refer to its
    // number.
    const RomaneioRota romaneio = importacao.criaRomaneio(rota.placa, rota.distancia, rota.pedagio);
    // A missing expense type counts as 0, which also guards the dereference below. A route with a
    // toll of 0 gets no expense.
    if (m_contexto.idTipoDespesaPedagio.value_or(0) > 0 && rota.pedagio > 0) {
        // Without a registered vehicle there is no owner to book the toll for: the route's
        // "Veículo não cadastrado." row stands for it as one inconsistency.
        if (romaneio.codigoVeiculo < 1)
            importacao.contaInconsistencia();
        else
            lancaDespesaPedagio(importacao, romaneio, *m_contexto.idTipoDespesaPedagio, rota);
    }
    // A route without a drawing leaves the column as it is.
    if (rota.desenho)
        platform::Query::execute("UPDATE KAVRO_VEN.ROMANEIO SET POLYLINE_ROTEIRIZADOR = :POLYLINE_ROTEIRIZADOR "
                                 "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                                 {{"POLYLINE_ROTEIRIZADOR", *rota.desenho},
                                  {"SEQUENCIAL_ROMANEIO", romaneio.sequencialRomaneio}});
    for (const PedidoPathfind& pedido : rota.pedidos) importaPedido(importacao, romaneio, pedido, layout, idRoute);
}

void ImportacaoPathfind::importaPedido(ImportacaoRotas& importacao, const RomaneioRota& romaneio,
                                       const PedidoPathfind& pedido, LayoutPathfind layout, const QString& idRoute) {
    // A refused order is skipped, and the route goes on with the next one.
    if (!importacao.pedidoAceito(romaneio, pedido.pedido)) return;
    std::optional<RotaMonitoramento> monitoramento;
    if (layout == LayoutPathfind::Monitoramento) {
        // Counted, never listed: the end with its own message stands for every such order.
        if (pedido.idRoute != idRoute) {
            m_idRouteDiferente = true;
            importacao.contaInconsistencia();
            return;
        }
        // Built only after the comparison, so the file's idRoute and the order's are equal here.
        // In the simple layout it stays empty.
        monitoramento = RotaMonitoramento{idRoute, pedido.codigoRota, pedido.poi};
    }
    const qint64 localEntrega =
        importacao.vinculaPedido(romaneio, pedido.pedido, pedido.placa, pedido.ordemCarregamento, monitoramento);
    // The coordinates come after the link because the link returns the delivery place they belong
    // to.
    importacao.atualizaCoordenadas(localEntrega, pedido.cliente, pedido.latitude, pedido.longitude);
}

}  // namespace kavro::routing
