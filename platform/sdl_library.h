// SDL2 and SDL2_mixer, loaded on first need (dlopen) rather than linked, so a
// run that opens no window and no audio device never loads them nor the
// dozens of libraries they pull in. The headers still give the types and the
// macros; the functions are called through the tables below.
//
// load_sdl() / load_mixer() load once per process and return the table, or
// nullptr (with one line on stderr, said once) when the library or one of its
// functions is missing; the window or the sound then fails to open as it does
// when SDL itself fails.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/shared_object.h"

namespace platform {

#define FAIRY_SDL_FUNCTIONS(X)                                                                       \
  X(SDL_CreateRenderer) X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer)              \
  X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_GetError) X(SDL_GetPerformanceCounter)            \
  X(SDL_GetPerformanceFrequency) X(SDL_GetRendererOutputSize) X(SDL_GetWindowFlags)                  \
  X(SDL_GetWindowSize) X(SDL_InitSubSystem) X(SDL_PollEvent) X(SDL_QuitSubSystem) X(SDL_RenderClear) \
  X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_ResetHint) X(SDL_SetHint) X(SDL_SetTextInputRect)     \
  X(SDL_SetWindowFullscreen) X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_UpdateTexture)         \
  X(SDL_WaitEventTimeout)

#define FAIRY_MIXER_FUNCTIONS(X)                                                                  \
  X(Mix_AllocateChannels) X(Mix_CloseAudio) X(Mix_FreeChunk) X(Mix_HaltChannel) X(Mix_LoadWAV) \
  X(Mix_OpenAudio) X(Mix_PlayChannel) X(Mix_Playing)

struct SdlFunctions {
  FAIRY_SDL_FUNCTIONS(FAIRY_FUNCTION_POINTER)
};

struct MixerFunctions {
  FAIRY_MIXER_FUNCTIONS(FAIRY_FUNCTION_POINTER)
};

const SdlFunctions* load_sdl();
// Loads SDL2 first: the mixer's errors come from SDL_GetError.
const MixerFunctions* load_mixer();

// The tables, only where load_sdl() / load_mixer() has already succeeded.
inline const SdlFunctions& sdl() { return *load_sdl(); }
inline const MixerFunctions& mix() { return *load_mixer(); }

}  // namespace platform
