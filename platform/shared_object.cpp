#include "platform/shared_object.h"

#include <cstdio>

namespace platform {

void* open_shared_object(const char* file) {
  // Functions bound on their first call, as in a library the program links:
  // binding every one at once costs libcurl's thirty-odd libraries ~2 ms of CPU.
  void* handle = dlopen(file, RTLD_LAZY | RTLD_GLOBAL);
  if (!handle) std::fprintf(stderr, "platform: cannot load %s (%s)\n", file, dlerror());
  return handle;
}

bool all_functions_found(const char* file, const char* missing) {
  if (missing) std::fprintf(stderr, "platform: %s has no %s\n", file, missing);
  return !missing;
}

}  // namespace platform
