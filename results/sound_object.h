// A sound object made from a library sound, silent while the game has no
// sound library.
#pragma once

#include "platform/sound.h"
#include "shell/anasahne.h"

namespace results {

inline platform::Sound library_sound(shell::Anasahne& root, const char* name) {
  platform::SoundLibrary* sounds = root.services().sounds;
  return sounds ? sounds->sound(name) : platform::Sound{};
}

}  // namespace results
