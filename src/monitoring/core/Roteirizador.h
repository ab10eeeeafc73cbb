#pragma once
#include <QString>

namespace kavro::routing {

// The file planners whose returns become load lists; they differ in the plate rule of the
// vehicle look-up and in the order columns an accepted order gets.
enum class Roteirizador { Pathfind, Roadnet };

// The monitoring route a placed order belongs to (the Pathfind monitoring layout only).
struct RotaMonitoramento {
    QString id;      // ROTA_MONITORAMENTO_ID: the file's idRoute
    QString codigo;  // ROTA_MONITORAMENTO_CODIGO: the line's route code
    QString poi;     // ROTA_MONITORAMENTO_POI: the line's point of interest
};

}  // namespace kavro::routing
