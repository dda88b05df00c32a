/*
 * Gives the library a factory for each class name, so that a clip of that name is built as its
 * scripted class. The factories that need the root hold it by reference, so it must outlive them.
 */
#include "levels/stonefall/install.h"

#include "levels/stonefall/clips.h"
#include "levels/stonefall/falling_waves.h"
#include "levels/stonefall/level3.h"
#include "levels/stonefall/level4.h"
#include "platform/library.h"

void install_stonefall(platform::Library& library, shell::Anasahne& root) {
  using namespace levels::stonefall;
  library.register_class(Level3::kClass, [&root] { return std::make_shared<Level3>(root); });
  library.register_class(Level4::kClass, [&root] { return std::make_shared<Level4>(root); });
  // One class serves both levels' containers; only the rules row differs, and each container keeps
  // a reference to its row.
  library.register_class(FallingObjects::kClass3,
                         [&root] { return std::make_shared<FallingObjects>(root, wave_rules(3)); });
  library.register_class(FallingObjects::kClass4,
                         [&root] { return std::make_shared<FallingObjects>(root, wave_rules(4)); });
  library.register_class(StoneFairy::kClass, [&root] { return std::make_shared<StoneFairy>(root); });
  library.register_class(Beam::kClass, [&root] { return std::make_shared<Beam>(root); });
  library.register_class(StoneBurst::kClass, [] { return std::make_shared<StoneBurst>(); });
  // Both levels' hit bursts run the same frame scripts under two class names.
  library.register_class(FairyBurst::kClass3, [] { return std::make_shared<FairyBurst>(); });
  library.register_class(FairyBurst::kClass4, [] { return std::make_shared<FairyBurst>(); });
}
