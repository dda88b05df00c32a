// The game's one random source, seeded once so a run can be repeated.
#pragma once

#include <cstdint>

namespace platform {

void seed_random(uint64_t seed);
// A uniform fraction in [0, 1).
double random01();

}  // namespace platform
