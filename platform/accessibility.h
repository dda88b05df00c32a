// Screen readers. This system offers none to the game, so telling them to stay
// silent has nothing to do.
#pragma once

namespace platform {

inline void screen_readers_silent() {}

}  // namespace platform
