#pragma once
#include "monitoring/core/OperacaoRest.h"

#include <QString>

namespace kavro::monitoring {

// The top-level "status" of a Pathfind trip reply ("DONE", "REVERTED", ...), as text; raises
// AppError when the reply is no object or has none.
QString statusDaRespostaPathfind(const RespostaRest& resposta);

}  // namespace kavro::monitoring
