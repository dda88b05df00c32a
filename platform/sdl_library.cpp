/*
 * Fills one function table each for SDL2 and SDL2_mixer by looking names up in the opened library;
 * the mixer is tried only once SDL2 has loaded.
 */
#include "platform/sdl_library.h"

namespace platform {

namespace {

void fill_sdl(void* handle, SdlFunctions& table, const char*& missing) { FAIRY_SDL_FUNCTIONS(FAIRY_LOOK_UP) }

void fill_mixer(void* handle, MixerFunctions& table, const char*& missing) { FAIRY_MIXER_FUNCTIONS(FAIRY_LOOK_UP) }

}  // namespace

const SdlFunctions* load_sdl() { return loaded_table<SdlFunctions, fill_sdl>("libSDL2-2.0.so.0"); }

const MixerFunctions* load_mixer() {
  return load_sdl() ? loaded_table<MixerFunctions, fill_mixer>("libSDL2_mixer-2.0.so.0") : nullptr;
}

}  // namespace platform
