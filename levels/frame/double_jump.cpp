/*
 * Turns the root's press counts into jumps: press one makes both counts 1 and starts from first_y;
 * press two makes ziplama 2 and uses second_y.
 */
#include "levels/frame/double_jump.h"

#include "shell/anasahne.h"

namespace levels {

void count_jump_press(shell::Anasahne& root) {
  root.ziplama += 1;
  root.ziplanmis += 1;
}

void double_jump(shell::Anasahne& root, platform::MovieClip& fairy, const DoubleJump& jump) {
  if (root.ziplama == 1 && root.ziplanmis <= 1) {
    root.ziplanmis = 0;
    fairy.y = jump.first_y;
    fairy.gotoAndPlay(jump.jump_frame);
  } else if (root.ziplama == 2) {
    fairy.y = jump.second_y;
    fairy.gotoAndPlay(jump.jump_frame);
  }
}

}  // namespace levels
