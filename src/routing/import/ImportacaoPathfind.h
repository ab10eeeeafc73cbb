#pragma once
#include "routing/import/ImportacaoRotas.h"
#include "routing/import/RetornoPathfind.h"

#include <QByteArray>
#include <QString>

namespace kavro::routing {

// The import of a Pathfind plain return file: one load list per route header, the route's
// drawing, its toll booked as a fleet expense, its orders placed in loading order.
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

private:
    void importaRota(ImportacaoRotas& importacao, const RotaPathfind& rota);

    ContextoImportacao m_contexto;
};

}  // namespace kavro::routing
