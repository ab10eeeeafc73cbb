/*
 * Keeps the note of an unanswered delivery create in one column of the order, whose value is the
 * trip id itself.
 */
#include "monitoring/ravex/EntregaSemResposta.h"

#include "platform/Query.h"

namespace kavro::monitoring {

using platform::Query;

// A new note replaces the earlier one, so an order remembers just its latest trip.
void anotaEnvioDeEntrega(qint64 pedido, const QString& idViagem) {
    Query::execute(QStringLiteral("UPDATE kavro_ven.pedido SET envio_entrega_sem_resposta = :viagem "
                                  " WHERE sequencial_pedido = :pedido"),
                   {{QStringLiteral(":viagem"), idViagem}, {QStringLiteral(":pedido"), pedido}});
}

void encerraEnvioDeEntrega(qint64 pedido) {
    // The null test makes a repeated call touch no row.
    Query::execute(QStringLiteral("UPDATE kavro_ven.pedido SET envio_entrega_sem_resposta = NULL "
                                  " WHERE sequencial_pedido = :pedido AND envio_entrega_sem_resposta IS NOT NULL"),
                   {{QStringLiteral(":pedido"), pedido}});
}

bool entregaEnviadaSemResposta(qint64 pedido, const QString& idViagem) {
    // A null note equals no trip, so EXISTS yields false, as it does for an unknown order or a
    // note left under another trip.
    return Query::scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM kavro_ven.pedido p "
                                        " WHERE p.sequencial_pedido = :pedido "
                                        "   AND p.envio_entrega_sem_resposta = :viagem)"),
                         {{QStringLiteral(":pedido"), pedido}, {QStringLiteral(":viagem"), idViagem}})
        .toBool();
}

}  // namespace kavro::monitoring
