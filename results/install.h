// Registers the score tally of every level under its class name (the level
// table's `tally_class`) and the rating clip `begenmeanim_143`.
#pragma once

namespace platform {
class Library;
}
namespace shell {
class Anasahne;
}

void install_results(platform::Library& library, shell::Anasahne& root);
