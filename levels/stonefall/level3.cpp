#include "levels/stonefall/level3.h"

namespace levels::stonefall {
namespace {
constexpr StoneRules kLevel3{3, 12, 30, "30/", false, false, false};
}

Level3::Level3(shell::Anasahne& root) : StoneLevel(root, *level_row(3), kLevel3) {}

}  // namespace levels::stonefall
