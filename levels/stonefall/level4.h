// Level 4 (`level4_194`, root child `level4`, scene 7): level 3 played
// faster. The arrows step 15, 24 stars win; the odd stones zig-zag around
// their columns as they fall and are the only ones a beam breaks; an even
// stone that reaches the fairy brings the notice at once, without a burst;
// objects out of play wait at height -500. The entry loads the rewarded
// advert once, before any offer.
#pragma once

#include "levels/stonefall/stone_level.h"

namespace levels::stonefall {

class Level4 : public StoneLevel {
 public:
  static constexpr const char* kClass = "level4_194";
  explicit Level4(shell::Anasahne& root);

  StoneSteps steps;  // `zikzak1` ... `zikzak7`

  void kaydirfonk() override;

 protected:
  void layout() override;
  // A stone out of play keeps no sideways step, so it stays out of play.
  void stoneOut(int stone) override;
};

}  // namespace levels::stonefall
