/*
 * Accepts a coordinate pair only when both texts parse as numbers; the limits themselves, 90 and
 * 180, pass.
 */
#include "routing/import/Coordenadas.h"

#include "routing/import/NumeroRetorno.h"

#include <cmath>

namespace kavro::routing {

bool coordenadasValidas(const QString& latitude, const QString& longitude) {
    const auto lat = numeroRetorno(latitude);
    const auto lon = numeroRetorno(longitude);
    return lat && lon && std::fabs(*lat) <= 90 && std::fabs(*lon) <= 180;
}

}  // namespace kavro::routing
