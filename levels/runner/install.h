// Registers the runner levels' classes: level 1's clip `o1level1_75`, its
// fairy `lumohareket_98`, the shield aura and the big-stone hint
// `tasmesaji_153`; level 2's clip `o1l2_154` and its fairy `lumohareketl2_157`.
// Runs after install_level_frame, whose level-1 and level-2 classes it
// replaces.
#pragma once

namespace platform {
class Library;
}
namespace shell {
class Anasahne;
}

void install_runner(platform::Library& library, shell::Anasahne& root);
