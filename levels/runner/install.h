// Registers the runner levels' classes: level 1's clip `o1level1_75`, its
// fairy `lumohareket_98`, the shield aura and the big-stone hint
// `tasmesaji_153`. Runs after install_level_frame, whose level-1 class it
// replaces.
#pragma once

namespace platform {
class Library;
}
namespace shell {
class Anasahne;
}

void install_runner(platform::Library& library, shell::Anasahne& root);
