/*
 * Ties each runner class name to a factory that makes a new shared object per call. RunnerFairy
 * serves both levels; only the kLevel1Fairy or kLevel2Fairy argument tells its two registrations
 * apart.
 */
#include "levels/runner/install.h"

#include "levels/runner/fairy_runner.h"
#include "levels/runner/level1.h"
#include "levels/runner/level2.h"
#include "levels/runner/runner_world.h"
#include "levels/runner/stone_hint.h"
#include "platform/library.h"

void install_runner(platform::Library& library, shell::Anasahne& root) {
  using namespace levels::runner;
  // The factories hold root by reference, so it must outlive their last call.
  library.register_class(Level1::kClass, [&root] { return std::make_shared<Level1>(root); });
  library.register_class(Level1::kFairyClass, [&root] { return std::make_shared<RunnerFairy>(root, kLevel1Fairy); });
  library.register_class(Level2::kClass, [&root] { return std::make_shared<Level2>(root); });
  library.register_class(Level2::kFairyClass, [&root] { return std::make_shared<RunnerFairy>(root, kLevel2Fairy); });
  library.register_class(ShieldAura::kClass, [] { return std::make_shared<ShieldAura>(); });
  library.register_class(StoneHint::kClass, [&root] { return std::make_shared<StoneHint>(root); });
}
