#include "routing/import/CrossDocking.h"

#include "platform/Query.h"
#include "platform/Session.h"

#include <functional>
#include <optional>

namespace kavro::routing {

namespace {
using platform::Query;
using platform::Session;

// Loading orders are renumbered through this offset: while the new positions are written no
// order ever holds a position another order of the load list still has.
constexpr int kDeslocamentoOrdem = 10000;

// The block's statements in one transaction of its own, committed at once; any error rolls
// the whole block back before it is thrown. Inside a caller's transaction the caller decides.
ResultadoCrossDocking emBloco(const std::function<ResultadoCrossDocking()>& corpo) {
    const bool transacaoPropria = !Session::inTransaction();
    if (transacaoPropria) Session::begin();
    try {
        const ResultadoCrossDocking resultado = corpo();
        if (transacaoPropria) Session::commit();
        return resultado;
    } catch (...) {
        if (transacaoPropria) {
            try {
                Session::rollback();
            } catch (...) {
                // The error that stopped the block is the one the user must read.
            }
        }
        throw;
    }
}

// Locks the load list for the switch and reads it as it is now; nullopt when it does not exist.
std::optional<SituacaoRomaneio> travaRomaneio(qint64 romaneio) {
    Query q("SELECT COALESCE(CROSS_DOCKING, 0) AS CROSS_DOCKING FROM KAVRO_VEN.ROMANEIO "
            "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO FOR UPDATE");
    q.bind("SEQUENCIAL_ROMANEIO", romaneio);
    q.exec();
    if (!q.next()) return std::nullopt;
    SituacaoRomaneio situacao;
    situacao.crossDocking = q.value(0).toInt();
    situacao.carregamentoIniciado = situacaoRomaneio(romaneio).carregamentoIniciado;
    return situacao;
}

void marcaRomaneio(qint64 romaneio, int valor) {
    Query::execute("UPDATE KAVRO_VEN.ROMANEIO SET CROSS_DOCKING = :CROSS_DOCKING "
                   "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                   {{"CROSS_DOCKING", valor}, {"SEQUENCIAL_ROMANEIO", romaneio}});
}
}  // namespace

SituacaoRomaneio situacaoRomaneio(qint64 romaneio) {
    Query q(R"SQL(SELECT COALESCE(RO.CROSS_DOCKING, 0) AS CROSS_DOCKING,
       (SELECT COUNT(*)
          FROM KAVRO_VEN.PEDIDO P
          JOIN KAVRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
          JOIN KAVRO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
         WHERE P.SEQUENCIAL_ROMANEIO = RO.SEQUENCIAL_ROMANEIO) AS CARREGAMENTO_INICIADO
  FROM KAVRO_VEN.ROMANEIO RO
 WHERE RO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)SQL");
    q.bind("SEQUENCIAL_ROMANEIO", romaneio);
    q.exec();
    SituacaoRomaneio situacao;
    if (!q.next()) return situacao;
    situacao.crossDocking = q.value(0).toInt();
    situacao.carregamentoIniciado = q.value(1).toInt();
    return situacao;
}

ResultadoCrossDocking ativaCrossDocking(qint64 romaneio) {
    return emBloco([romaneio] {
        const auto situacao = travaRomaneio(romaneio);
        if (!situacao) return ResultadoCrossDocking::Inalterado;
        if (situacao->carregamentoIniciado > 0) return ResultadoCrossDocking::CarregamentoIniciado;
        marcaRomaneio(romaneio, 1);
        Query::execute("UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = ORDEM_ENTREGA "
                       "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                       {{"SEQUENCIAL_ROMANEIO", romaneio}});
        return ResultadoCrossDocking::Alterado;
    });
}

ResultadoCrossDocking desativaCrossDocking(qint64 romaneio) {
    return emBloco([romaneio] {
        const auto situacao = travaRomaneio(romaneio);
        if (!situacao || situacao->crossDocking != 1) return ResultadoCrossDocking::Inalterado;
        if (situacao->carregamentoIniciado > 0) return ResultadoCrossDocking::CarregamentoIniciado;
        // Ties in the loading order keep the order numbers' order, so a renumbering is repeatable.
        Query::execute(R"SQL(UPDATE KAVRO_VEN.PEDIDO P
   SET ORDEM_CARREGAMENTO = N.POSICAO + :DESLOCAMENTO
  FROM (SELECT SEQUENCIAL_PEDIDO,
               ROW_NUMBER() OVER (ORDER BY ORDEM_CARREGAMENTO DESC NULLS FIRST, SEQUENCIAL_PEDIDO) AS POSICAO
          FROM KAVRO_VEN.PEDIDO
         WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) N
 WHERE P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO)SQL",
                       {{"DESLOCAMENTO", kDeslocamentoOrdem}, {"SEQUENCIAL_ROMANEIO", romaneio}});
        Query::execute("UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = ORDEM_CARREGAMENTO - :DESLOCAMENTO "
                       "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
                       {{"DESLOCAMENTO", kDeslocamentoOrdem}, {"SEQUENCIAL_ROMANEIO", romaneio}});
        marcaRomaneio(romaneio, 0);
        return ResultadoCrossDocking::Alterado;
    });
}

}  // namespace kavro::routing
