// The fixed start-up settings, set once by the entry function.
#pragma once

#include <cstdint>

namespace torivela {

struct StartupConfig {
    int32_t fullScreen = 1;
    uint32_t framePeriodMs = 16;
    uint32_t maxSkippedDraws = 8;
};

extern StartupConfig startupConfig;

} // namespace torivela
