// The levels' two random draws, both on the game's one random source so a
// run with a given seed repeats.
#pragma once

#include <cmath>

#include "platform/random.h"

namespace levels {

// A whole number from min to max inclusive, each equally likely.
inline int randomRange(int min, int max) { return int(std::floor(platform::random01() * (max - min + 1))) + min; }

// r x k rounded to the nearest whole number, halves up: 0 to k, the two end
// values half as likely as each value between.
inline int randomRounded(int k) { return int(std::floor(platform::random01() * k + 0.5)); }

}  // namespace levels
