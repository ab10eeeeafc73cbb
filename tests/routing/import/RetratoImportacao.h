#pragma once
// Every row a route import may write or change, table by table, so a test can tell that a
// refused or failed import left the database exactly as it found it.
#include "platform/Query.h"

#include <QStringList>

namespace kavro::test::importacao {

// "table: rows" for the route plans, load lists, plan orders, order links, expenses,
// coordinates and stored inconsistencies; each row in full, sorted as text.
inline QStringList retratoImportacao() {
    struct Tabela {
        const char* nome;
        const char* linhas;  // a query of one text column
    };
    const Tabela tabelas[] = {
        {"plano", "SELECT t::text FROM kavro_ven.retorno_roteirizador t"},
        {"romaneios", "SELECT t::text FROM kavro_ven.romaneio t"},
        {"pedidos do plano", "SELECT t::text FROM kavro_ven.retorno_roteirizador_pedido t"},
        {"pedidos", "SELECT ROW(sequencial_pedido, sequencial_romaneio, usuario_inclusao_romaneio, "
                    "data_inclusao_romaneio, ordem_carregamento, ordem_entrega, rota_monitoramento_id, "
                    "rota_monitoramento_codigo, rota_monitoramento_poi)::text FROM kavro_ven.pedido"},
        {"despesas", "SELECT t::text FROM kavro_fro.lancamento_despesa t"},
        {"itens de despesa", "SELECT t::text FROM kavro_fro.item_lancamento_despesa t"},
        {"clientes", "SELECT ROW(codigo_cliente, latitude, longitude)::text FROM kavro_fin.cliente"},
        {"locais de entrega", "SELECT ROW(sequencial_local_entrega, latitude, longitude)::text "
                              "FROM kavro_fin.local_entrega"},
        {"inconsistencias", "SELECT t::text FROM kavro_ven.retorno_roteirizador_inconsis t"},
    };
    QStringList retrato;
    for (const Tabela& t : tabelas) {
        const QString linhas =
            platform::Query::scalar(
                QString("SELECT coalesce(string_agg(linha, E'\\n' ORDER BY linha), '') FROM (%1) AS q(linha)")
                    .arg(QString::fromUtf8(t.linhas)))
                .toString();
        retrato << QString::fromUtf8(t.nome) + ": " + linhas;
    }
    return retrato;
}

}  // namespace kavro::test::importacao
