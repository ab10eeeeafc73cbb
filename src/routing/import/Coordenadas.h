#pragma once
#include <QString>

namespace kavro::routing {

// A planner's coordinates are stored only when both are numbers (return-file form) within
// ±90 (latitude) and ±180 (longitude); anything else keeps the stored ones.
bool coordenadasValidas(const QString& latitude, const QString& longitude);

}  // namespace kavro::routing
