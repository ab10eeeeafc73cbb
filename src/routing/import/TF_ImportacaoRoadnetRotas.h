#pragma once
#include "routing/import/TF_InconsistenciasImportacao.h"

namespace kavro::routing {

// The Roadnet return import and its inconsistency list.
class TF_ImportacaoRoadnetRotas : public TF_InconsistenciasImportacao {
    Q_OBJECT
public:
    explicit TF_ImportacaoRoadnetRotas(QWidget* parent = nullptr);

    // A file that cannot be read is not an import's error: it leaves as an exception, before
    // anything is written.
    double processaRetorno(const QString& caminho, int codigo_empresa) override;
};

}  // namespace kavro::routing
