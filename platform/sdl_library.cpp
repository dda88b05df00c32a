#include "platform/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform {

namespace {

// Opens one library and fills its table; false, with one line on stderr, if
// the library or a function is missing. The library stays loaded to the end.
template <typename Table>
bool load_table(const char* soname, Table& table, void (*fill)(void*, Table&, const char*&)) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    std::fprintf(stderr, "platform: cannot load %s (%s)\n", soname, dlerror());
    return false;
  }
  const char* missing = nullptr;
  fill(handle, table, missing);
  if (missing) {
    std::fprintf(stderr, "platform: %s has no %s\n", soname, missing);
    return false;
  }
  return true;
}

#define FAIRY_LOOK_UP(name)                                                   \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)); \
  if (!table.name && !missing) missing = #name;

void fill_sdl(void* handle, SdlFunctions& table, const char*& missing) { FAIRY_SDL_FUNCTIONS(FAIRY_LOOK_UP) }

void fill_mixer(void* handle, MixerFunctions& table, const char*& missing) {
  FAIRY_MIXER_FUNCTIONS(FAIRY_LOOK_UP)
}

#undef FAIRY_LOOK_UP

}  // namespace

const SdlFunctions* load_sdl() {
  static SdlFunctions table;
  static const bool loaded = load_table("libSDL2-2.0.so.0", table, fill_sdl);
  return loaded ? &table : nullptr;
}

const MixerFunctions* load_mixer() {
  static MixerFunctions table;
  static const bool loaded = load_sdl() && load_table("libSDL2_mixer-2.0.so.0", table, fill_mixer);
  return loaded ? &table : nullptr;
}

}  // namespace platform
