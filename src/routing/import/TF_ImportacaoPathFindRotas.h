#pragma once
#include "routing/import/TF_InconsistenciasImportacao.h"

namespace kavro::routing {

// The Pathfind return import and its inconsistency list.
class TF_ImportacaoPathFindRotas : public TF_InconsistenciasImportacao {
    Q_OBJECT
public:
    explicit TF_ImportacaoPathFindRotas(QWidget* parent = nullptr);

    // The plain return file.
    double processaRetorno(const QString& caminho, int codigo_empresa) override;
    // The monitoring layout: every placed order also gets its monitoring route.
    double processaRetorno14_6(const QString& caminho, int codigo_empresa);
};

}  // namespace kavro::routing
