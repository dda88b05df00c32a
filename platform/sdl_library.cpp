#include "platform/sdl_library.h"

namespace platform {

namespace {

void fill_sdl(void* handle, SdlFunctions& table, const char*& missing) { FAIRY_SDL_FUNCTIONS(FAIRY_LOOK_UP) }

void fill_mixer(void* handle, MixerFunctions& table, const char*& missing) {
  FAIRY_MIXER_FUNCTIONS(FAIRY_LOOK_UP)
}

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
