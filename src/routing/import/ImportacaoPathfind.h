#pragma once
#include "routing/import/ImportacaoRotas.h"
#include "routing/import/RetornoPathfind.h"

#include <QByteArray>
#include <QString>

namespace kavro::routing {

// The import of a Pathfind return file: one load list per route header, the route's drawing,
// its toll booked as a fleet expense, its orders placed in loading order. The monitoring layout
// also puts the monitoring route on each placed order; all orders of such a file must name the
// same monitoring route (idRoute).
class ImportacaoPathfind {
public:
    explicit ImportacaoPathfind(const ContextoImportacao& contexto) : m_contexto(contexto) {}

    // Reads the file at `caminho` once and imports it. Result: the new route plan's id, 0 after
    // inconsistencies (listed in the context's list), -1 after an error (already shown). A file
    // that is refused (empty, too large, not single-byte text, a line that does not read) is
    // refused before anything is written.
    double processaRetorno(const QString& caminho);
    // The same over bytes already read, stored under `nomeArquivo`.
    double importa(const QString& nomeArquivo, const QByteArray& bytes);

    // The monitoring layout, with the same results; an order whose idRoute is not the file's
    // ends the import with "Atenção, todos os pedidos devem ter o mesmo idRoute." and -1, even
    // when other orders were listed.
    double processaRetorno14_6(const QString& caminho);
    double importa14_6(const QString& nomeArquivo, const QByteArray& bytes);

private:
    double processa(const QString& caminho, LayoutPathfind layout);
    double importaLayout(const QString& nomeArquivo, const QByteArray& bytes, LayoutPathfind layout);
    void importaRota(ImportacaoRotas& importacao, const RotaPathfind& rota, LayoutPathfind layout,
                     const QString& idRoute);
    // Checks the order (the idRoute last, in the monitoring layout) and places it when it passes.
    void importaPedido(ImportacaoRotas& importacao, const RomaneioRota& romaneio, const PedidoPathfind& pedido,
                       LayoutPathfind layout, const QString& idRoute);

    ContextoImportacao m_contexto;
    bool m_idRouteDiferente = false;
};

// The end of a monitoring-layout import in which an order's idRoute was not the file's.
inline constexpr const char* kIdRouteDiferente = "Atenção, todos os pedidos devem ter o mesmo idRoute.";

}  // namespace kavro::routing
