#pragma once
// A stage's time and memory: what every benchmark prints.
#include <functional>

namespace kavro::bench {

struct Medida {
    double segundos = 0;
    double picoMiB = 0;       // peak resident size during the stage
    double acrescimoMiB = 0;  // that peak above the resident size at the stage's start
};

// Times `etapa`; the peak resident size is reset first, so each stage reports its own peak.
Medida mede(const std::function<void()>& etapa);

}  // namespace kavro::bench
