// The one pseudo-random generator of the game: linear congruential, draws
// 0 to 32767. Seeded once at start-up; all game randomness draws from it.
#pragma once

#include <cstdint>

namespace torivela {

void SeedRandom(uint32_t seed);
int32_t DrawRandom();
uint32_t RandomState();

} // namespace torivela
