#pragma once
// The import's outcome texts, as the tests compare them with what the screen shows.
#include "routing/import/ImportacaoRotas.h"

#include <QString>

inline const QString kErro = QString::fromUtf8(kavro::routing::kErroImportacao);
inline const QString kSucesso = QString::fromUtf8(kavro::routing::kImportadoComSucesso);
inline const QString kComInconsistencias = QString::fromUtf8(kavro::routing::kPedidosComInconsistencias);
