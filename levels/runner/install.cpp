#include "levels/runner/install.h"

#include "levels/runner/fairy_runner.h"
#include "levels/runner/level1.h"
#include "levels/runner/level2.h"
#include "levels/runner/runner_world.h"
#include "levels/runner/stone_hint.h"
#include "platform/library.h"

void install_runner(platform::Library& library, shell::Anasahne& root) {
  (void)root;  // the level reaches the root through shell::anasahne() when it is shown
  using namespace levels::runner;
  library.register_class(Level1::kClass, [] { return std::make_shared<Level1>(); });
  library.register_class(Level1::kFairyClass, [] { return std::make_shared<RunnerFairy>(kLevel1Fairy); });
  library.register_class(Level2::kClass, [] { return std::make_shared<Level2>(); });
  library.register_class(Level2::kFairyClass, [] { return std::make_shared<RunnerFairy>(kLevel2Fairy); });
  library.register_class(ShieldAura::kClass, [] { return std::make_shared<ShieldAura>(); });
  library.register_class(StoneHint::kClass, [] { return std::make_shared<StoneHint>(); });
}
