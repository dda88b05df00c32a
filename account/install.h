// The player-account part: its classes in the library and its hook on the root.
#pragma once

namespace platform {
class Library;
}
namespace shell {
class Anasahne;
}

void install_account(platform::Library& library, shell::Anasahne& root);
