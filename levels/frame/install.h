// Registers the level frame's classes: the shared panels, the curtain and
// buttons, the placeholder tally, and a frame-driven level clip for each of
// the eight level classes. The level parts install after this one and
// register their own subclasses under the same class names.
#pragma once

namespace platform {
class Library;
}
namespace shell {
class Anasahne;
}

void install_level_frame(platform::Library& library, shell::Anasahne& root);
