// The jump press the jumping fairies share (levels 1, 2 and 8), and the
// double jump of levels 1 and 8: the first press jumps, a second one during
// the jump jumps again from higher up, and further presses do nothing until
// the fairy has landed and its clip has cleared the root's jump counts.
#pragma once

#include "platform/clip.h"

namespace shell {
class Anasahne;
}

namespace levels {

struct DoubleJump {
  double first_y;   // the fairy's height for the first jump
  double second_y;  // and for the higher one
  int jump_frame;   // the fairy clip's jump
};

// One press of the jump button: root `ziplama` and `ziplanmis` count it.
void count_jump_press(shell::Anasahne& root);

// The jump the root's counts call for, if any.
void double_jump(shell::Anasahne& root, platform::MovieClip& fairy, const DoubleJump& jump);

}  // namespace levels
