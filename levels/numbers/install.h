// Registers the number levels 5, 6 and 7 and their clips (items, fields,
// stones, bats) under their class names, after the level frame's.
#pragma once

namespace platform {
class Library;
}
namespace shell {
class Anasahne;
}

void install_numbers(platform::Library& library, shell::Anasahne& root);
