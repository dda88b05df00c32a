// Level 3 (`lev3_165`, root child `level3`, scene 6): the first falling-stone
// level. Thirty stars win it; every stone can be broken by a beam and every
// stone that reaches the fairy brings the notice through the hit burst.
#pragma once

#include "levels/stonefall/stone_level.h"

namespace levels::stonefall {

class Level3 : public StoneLevel {
 public:
  static constexpr const char* kClass = "lev3_165";
  explicit Level3(shell::Anasahne& root);
};

}  // namespace levels::stonefall
