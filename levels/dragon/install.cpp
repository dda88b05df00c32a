/*
 * Gives the library factories, keyed by class name, for building level 8's clips.
 */
#include "levels/dragon/install.h"

#include <memory>

#include "levels/dragon/dragon_clips.h"
#include "levels/dragon/end_panel.h"
#include "levels/dragon/level8.h"

void install_dragon(platform::Library& library, shell::Anasahne& root) {
  using namespace levels::dragon;
  // The lambda holds `root` by reference, so `root` must outlive any later call to it.
  library.register_class(Level8::kClass, [&root] { return std::make_shared<Level8>(root); });
  library.register_class(EndPanel8::kClass, [&root] { return std::make_shared<EndPanel8>(root); });
  register_dragon_clips(library, root);
}
