#include "platform/random.h"

#include <random>

namespace platform {
namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e(20261227);
  return e;
}
}  // namespace

void seed_random(uint64_t seed) { engine().seed(seed); }

double random01() {
  // 53 random bits, so the value is never 1.
  return double(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace platform
