/*
 * Opens shared libraries and reports failures on stderr; handles are never closed here, so
 * function pointers taken from them remain usable.
 */
#include "platform/dynamic_library.h"

#include <cstdio>

namespace platform {

void* open_library(const char* soname) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
  if (!handle) std::fprintf(stderr, "platform: cannot load %s (%s)\n", soname, dlerror());
  return handle;
}

bool library_lacks(const char* soname, const char* function) {
  std::fprintf(stderr, "platform: %s has no %s\n", soname, function);
  return false;
}

}  // namespace platform
