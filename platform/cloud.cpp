/*
 * Logs the given configuration once per process; a static flag makes later calls return at once.
 */
#include "platform/cloud.h"

#include <cstdio>

namespace platform {

void cloud_initialise(std::string_view config) {
  static bool done = false;  // main thread only
  if (done) return;
  done = true;
  std::fprintf(stderr, "cloud: initialised (config %.*s)\n", static_cast<int>(config.size()), config.data());
}

}  // namespace platform
