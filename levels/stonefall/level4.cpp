/*
 * Keeps the stones' sideways steps from one tick to the next, lends them to the shared mover, and
 * clears them at entry and whenever stones leave play.
 */
#include "levels/stonefall/level4.h"

#include "platform/adverts.h"

namespace levels::stonefall {
namespace {
constexpr StoneRules kLevel4{.level = 4,
                             .step = 15,
                             .goal = 24,
                             .goal_text = "24/",
                             .even_stones_hard = true,
                             .stage_edges = true,
                             .wave_starts_ice = true};
}

Level4::Level4(shell::Anasahne& root) : StoneLevel(root, *level_row(4), kLevel4) {}

void Level4::layout() {
  StoneLevel::layout();
  steps = StoneSteps{};
  if (rewardedVideoAd) rewardedVideoAd->load(platform::AdRequest{});
}

void Level4::kaydirfonk() {
  if (auto* c = container()) move_objects(root_, *c, &steps);
}

// Stone 0 stands for all of them, as after a new layout; a broken stone or one that hit comes with
// its own number.
void Level4::stoneOut(int stone) {
  if (stone == 0) steps = StoneSteps{};
  else steps.zikzak[stone] = 0;
}

}  // namespace levels::stonefall
