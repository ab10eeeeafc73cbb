#pragma once
#include "routing/export/RegistrosExportacao.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// What was sent to a route planner: KAVRO_VEN.PEDIDO_INTEGRACAO (one row per order) and, for
// Visilog, KAVRO_VEN.CLIENTE_INTEGRACAO (one row per customer).

// How a recording meets an order (or a Visilog customer) that is already recorded as sent.
enum class ModoRegistro {
    // Records it again under the new file: the re-send, whose orders were sent already.
    Regrava,
    // Claims it: the export of pending orders, whose orders must still be pending when they are
    // recorded. An order recorded as sent by another run since it was listed (or at the same
    // instant: the recording waits for that run to end) refuses the whole recording, which
    // records nothing and throws JaEnviadosPorOutro naming those orders. An order cancelled
    // after it was sent is still pending until its cancellation ('C') is recorded.
    Reivindica,
};

// Records every order of the list as sent ('E') in the file `nomeArquivo` (stored cut to 100
// characters): the order's row is updated, or inserted with the next value of
// KAVRO_VEN.SQ_PEDIDO_INTEGRACAO (a value is drawn for every order). All orders of the list are
// recorded together or, after an error, none. `atualizaListas` (the screen's search) runs once
// afterwards, also after an error, when the list was not empty. Returns the orders recorded.
QSet<qint64> atualizaPedidoIntegracao(const ListaPedidosRoteirizador& pedidos, const QString& nomeArquivo,
                                      const std::function<void()>& atualizaListas = {},
                                      ModoRegistro registro = ModoRegistro::Regrava);
QSet<qint64> atualizaPedidoIntegracao(const ListaPedidosRastreador& pedidos, const QString& nomeArquivo,
                                      const std::function<void()>& atualizaListas = {},
                                      ModoRegistro registro = ModoRegistro::Regrava);
QSet<qint64> atualizaPedidoIntegracao(const ListaPedidosRoadnet& pedidos, const QString& nomeArquivo,
                                      const std::function<void()>& atualizaListas = {},
                                      ModoRegistro registro = ModoRegistro::Regrava);

// The orders of the list recorded as sent in `gravado` now carry `publicado`: their file got
// another name when published (a file had taken the chosen one meanwhile).
void corrigeArquivoIntegracao(const ListaPedidosRoteirizador& pedidos, const QString& gravado, const QString& publicado);
void corrigeArquivoIntegracao(const ListaPedidosRoadnet& pedidos, const QString& gravado, const QString& publicado);
void corrigeArquivoIntegracao(const ListaPedidosRastreador& pedidos, const QString& gravado, const QString& publicado);
// The same for the customers of a Visilog workbook.
void corrigeArquivoIntegracao(const ListaClientesRastreador& clientes, const QString& gravado, const QString& publicado);

// Records every customer of the list as sent in the workbook `nomeArquivo` (stored whole), with
// the record's FSituacaoIntegracao; all together or none. Claiming (ModoRegistro::Reivindica), a
// customer recorded as sent ('E') by another run since it was read refuses the recording as for
// orders (JaEnviadosPorOutro naming the customers).
void atualizaClienteIntegracao(const ListaClientesRastreador& clientes, const QString& nomeArquivo,
                               ModoRegistro registro = ModoRegistro::Regrava);

// Key list 1 of KAVRO.CLAUSULA_IN := the SEQUENCIAL_PEDIDO of the ticked rows (SELECIONADO = 1)
// among `linhas` (every row of the list when not given); returns how many. Key 1 is cleared
// first in every case; a closed or empty list gives 0.
int carregaPedidosSelecionados(const platform::DataSet& pedidos,
                               const std::optional<QVector<int>>& linhas = std::nullopt);

// The customer's integration situation (`Q_VerificaClienteIntegrado`): nullopt when the customer
// has no row (never sent), else SITUACAO_INTEGRACAO ('E' sent, 'P' to be sent again).
std::optional<QString> situacaoClienteIntegracao(qint64 codigoCliente);

// Whether the Visilog export sends the customer, and how: "I" for a customer never sent, "A" for
// one marked 'P' to be sent again, nullopt for any other (already sent).
std::optional<QString> idEntradaClienteVisilog(qint64 codigoCliente);

}  // namespace kavro::routing
