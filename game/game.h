// Builds the whole game on the harness: the services the shell calls, every
// part's classes, the root `anasahne`, and boot on scene 1.
#pragma once

#include "platform/app.h"

namespace shell {

// The game's own option of the command line: the hidden test nickname.
inline constexpr const char* kTestNicknameOption = "--test-nickname";

// What the game tells the harness: its name, its stage, its start frame rate,
// its command line and build_game.
platform::GameHooks game_hooks();

platform::GameRoot build_game(platform::Stage& stage, platform::Library& library,
                              const platform::LaunchOptions& options);

}  // namespace shell
