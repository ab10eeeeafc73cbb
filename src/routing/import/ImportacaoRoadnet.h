#pragma once
#include "routing/import/ImportacaoRotas.h"
#include "routing/import/RetornoRoadnet.h"

#include <QByteArray>
#include <QString>

namespace kavro::routing {

// The import of a Roadnet return file: one load list per run of lines with the same route
// number, its orders placed with their loading order (which is also their delivery order).
// Roadnet routes carry no toll, drawing or coordinates; the context's toll expense type is not
// used.
class ImportacaoRoadnet {
public:
    explicit ImportacaoRoadnet(const ContextoImportacao& contexto) : m_contexto(contexto) {}

    // Reads the file at `caminho` once and imports it. Result: the new route plan's id, 0 after
    // inconsistencies (listed in the context's list), -1 after an error (already shown; a line
    // that does not read is one, and nothing is written).
    // Throws ArquivoRetornoRecusado, before anything is written and with no message shown, for a
    // file that cannot be opened or read, is empty, larger than kTamanhoMaximoRetorno or not
    // single-byte text: it is left to the application's exception dialog.
    double processaRetorno(const QString& caminho);
    // The same over bytes already read, stored under `nomeArquivo`.
    double importa(const QString& nomeArquivo, const QByteArray& bytes);

private:
    void importaRota(ImportacaoRotas& importacao, const RotaRoadnet& rota);

    ContextoImportacao m_contexto;
};

}  // namespace kavro::routing
