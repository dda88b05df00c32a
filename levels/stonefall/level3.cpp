/*
 * Builds the shared stone level from a rules row whose unnamed flags stay false.
 */
#include "levels/stonefall/level3.h"

namespace levels::stonefall {
namespace {
constexpr StoneRules kLevel3{.level = 3, .step = 12, .goal = 30, .goal_text = "30/"};
}

Level3::Level3(shell::Anasahne& root) : StoneLevel(root, *level_row(3), kLevel3) {}

}  // namespace levels::stonefall
