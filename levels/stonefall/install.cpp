#include "levels/stonefall/install.h"

#include "levels/stonefall/clips.h"
#include "levels/stonefall/falling_waves.h"
#include "levels/stonefall/level3.h"
#include "levels/stonefall/level4.h"
#include "platform/library.h"

void install_stonefall(platform::Library& library, shell::Anasahne& root) {
  (void)root;  // the levels reach the root through shell::anasahne() when they are shown
  using namespace levels::stonefall;
  library.register_class(Level3::kClass, [] { return std::make_shared<Level3>(); });
  library.register_class(Level4::kClass, [] { return std::make_shared<Level4>(); });
  library.register_class(FallingObjects::kClass3, [] { return std::make_shared<FallingObjects>(wave_rules(3)); });
  library.register_class(FallingObjects::kClass4, [] { return std::make_shared<FallingObjects>(wave_rules(4)); });
  library.register_class(StoneFairy::kClass, [] { return std::make_shared<StoneFairy>(); });
  library.register_class(Beam::kClass, [] { return std::make_shared<Beam>(); });
  library.register_class(StoneBurst::kClass, [] { return std::make_shared<StoneBurst>(); });
  library.register_class(FairyBurst::kClass3, [] { return std::make_shared<FairyBurst>(); });
  library.register_class(FairyBurst::kClass4, [] { return std::make_shared<FairyBurst>(); });
}
