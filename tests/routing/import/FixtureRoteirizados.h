#pragma once
// Imported route plans written straight into the tables, as the cluster's owner: a plan, its
// load lists with their vehicle and cross-docking flag, and their orders with loading and
// delivery order. Builds on the base records of routing/FixturePedidos.h (companies, customers
// 100 and 101, product 1).
#include "routing/FixturePedidos.h"

#include <QVector>

namespace kavro::test::roteirizados {

using pedidos::literal;

struct PedidoRota {
    qint64 id = 0;
    QVariant ordemCarregamento;
    QVariant ordemEntrega;
    qint64 cliente = 100;
    QVariant valor = 10.5;
    QVariant ravex;
    QVariant emissao = "2024-05-15";
};

struct RomaneioRota {
    qint64 id = 0;
    QVariant crossDocking;
    QVariant veiculo;  // kavro_fro.equipamento of veiculos(): 71 or 72; NULL = no vehicle
    QVariant ravex;
    QVector<PedidoRota> pedidos;
};

// Two vehicles: 71 (ABC1D23, "Cargo 816", "Transportes Andrade") and 72 (XYZ9A87, with
// neither model nor owner). Written once per test program.
inline void veiculos() {
    static bool criados = false;
    if (criados) return;
    criados = true;
    owner(R"(
INSERT INTO kavro_fro.modelo (codigo_modelo, descricao) VALUES (5, 'Cargo 816');
INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao) VALUES (6, 'Transportes Andrade');
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, codigo_modelo, codigo_proprietario)
  VALUES (71, 'A', 'ABC1D23', 5, 6), (72, 'A', 'XYZ9A87', NULL, NULL);
)");
}

// Departure 2024-05-20 at 07:30:15 for every load list.
inline void inserePlano(qint64 plano, int empresa, const QVector<RomaneioRota>& romaneios) {
    pedidos::criaCadastrosBase();
    veiculos();
    owner(QString("INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, "
                  "data_importacao, nome_arquivo, situacao) VALUES (%1, %2, '2024-05-20 06:00:00', 'ROTA.txt', 'F')")
              .arg(plano)
              .arg(empresa));
    for (const RomaneioRota& r : romaneios) {
        owner(QString("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, data_saida, horario_saida, "
                      "cross_docking, codigo_veiculo, id_integracao_ravex) "
                      "VALUES (%1, %2, '2024-05-20 00:00:00', '2024-05-20 07:30:15', %3, %4, %5)")
                  .arg(r.id)
                  .arg(empresa)
                  .arg(literal(r.crossDocking), literal(r.veiculo), literal(r.ravex)));
        for (const PedidoRota& p : r.pedidos) {
            pedidos::inserePedido({.id = p.id, .empresa = empresa, .emissao = p.emissao, .cliente = p.cliente});
            owner(QString("UPDATE kavro_ven.pedido SET sequencial_romaneio = %1, ordem_carregamento = %2, "
                          "ordem_entrega = %3, valor = %4, id_integracao_ravex = %5 WHERE sequencial_pedido = %6")
                      .arg(r.id)
                      .arg(literal(p.ordemCarregamento), literal(p.ordemEntrega), literal(p.valor), literal(p.ravex))
                      .arg(p.id));
            owner(QString("INSERT INTO kavro_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido, "
                          "id_retorno_roteirizador, codigo_empresa, sequencial_pedido, ordem_carregamento) "
                          "VALUES (%1, %2, %3, %1, %4)")
                      .arg(p.id)
                      .arg(plano)
                      .arg(empresa)
                      .arg(literal(p.ordemCarregamento)));
        }
    }
}

// Loading has started for the order: one of its items has a lot.
inline void iniciaCarregamento(qint64 pedido) {
    owner(QString("INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, "
                  "quantidade) VALUES (%1, %1, 1, 1); "
                  "INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido) VALUES (%1, %1)")
              .arg(pedido));
}

inline void apagaPlanos() {
    owner("DELETE FROM kavro_ven.retorno_roteirizador_pedido; DELETE FROM kavro_ven.item_pedido_lote; "
          "DELETE FROM kavro_ven.item_pedido; DELETE FROM kavro_ven.pedido_integracao; DELETE FROM kavro_ven.pedido; "
          "DELETE FROM kavro_ven.romaneio; DELETE FROM kavro_ven.retorno_roteirizador;");
}

// Load list `id` with orders from `primeiroPedido` on, given their loading and delivery orders.
inline RomaneioRota romaneio(qint64 id, const QVariant& crossDocking, qint64 primeiroPedido,
                             const QVector<QVariant>& carregamento, const QVector<QVariant>& entrega = {}) {
    RomaneioRota r{.id = id, .crossDocking = crossDocking, .veiculo = 71};
    for (int i = 0; i < carregamento.size(); ++i)
        r.pedidos << PedidoRota{.id = primeiroPedido + i, .ordemCarregamento = carregamento[i],
                                .ordemEntrega = entrega.value(i)};
    return r;
}

}  // namespace kavro::test::roteirizados
