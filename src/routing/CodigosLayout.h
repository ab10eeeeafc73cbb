#pragma once

namespace kavro::routing {

// The planner layouts as the company's parameters store them (LAYOUT_EXPORTACAO_DADOS): which
// files or services a company's orders go to.
inline constexpr int kLayoutVisilog = 2;
inline constexpr int kLayoutPathfind = 3;
inline constexpr int kLayoutRavex = 4;
inline constexpr int kLayoutRoadnet = 5;

}  // namespace kavro::routing
