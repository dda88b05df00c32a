// Builds the whole game on the harness: the services the shell calls, every
// part's classes, the root `anasahne`, and boot on scene 1.
#pragma once

#include "platform/app.h"

namespace shell {

platform::GameRoot build_game(platform::Stage& stage, platform::Library& library,
                              const platform::LaunchOptions& options);

}  // namespace shell
