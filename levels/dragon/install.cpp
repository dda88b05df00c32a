#include "levels/dragon/install.h"

#include <memory>

#include "levels/dragon/dragon_clips.h"
#include "levels/dragon/end_panel.h"
#include "levels/dragon/level8.h"

void install_dragon(platform::Library& library, shell::Anasahne& root) {
  (void)root;  // the level reaches the root through shell::anasahne() when it is shown
  using namespace levels::dragon;
  library.register_class(Level8::kClass, [] { return std::make_shared<Level8>(); });
  library.register_class(EndPanel8::kClass, [] { return std::make_shared<EndPanel8>(); });
  register_dragon_clips(library);
}
