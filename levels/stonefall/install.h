// Registers the falling-stone levels' classes: the level clips `lev3_165`
// and `level4_194`, their containers, the fairy, the beams and the bursts.
// Runs after install_level_frame, whose level-3 and level-4 classes it replaces.
#pragma once

namespace platform {
class Library;
}
namespace shell {
class Anasahne;
}

void install_stonefall(platform::Library& library, shell::Anasahne& root);
