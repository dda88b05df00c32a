// The advert stand-in in the game's look: the house adverts, their close
// button, the banner strip and the consent form are the game's symbols, each
// shown in the language of `dil` at the moment it shows (frame 1 Turkish,
// frame 2 English).
#pragma once

#include <memory>

#include "platform/advert_stage.h"

namespace platform {
class Library;
}

namespace shell {

class Anasahne;

// The library outlives the drawing that uses the art; before the root is made
// and after it has gone, the art is Turkish.
platform::AdArt advert_art(std::weak_ptr<Anasahne> root, const platform::Library& library);

}  // namespace shell
