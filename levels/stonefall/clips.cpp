#include "levels/stonefall/clips.h"

#include "levels/frame/level_frame.h"
#include "levels/stonefall/falling_waves.h"
#include "platform/find.h"
#include "shell/anasahne.h"

namespace levels::stonefall {

StoneFairy::StoneFairy(shell::Anasahne& root) : root_(root) {
  addFrameScript(kFront, [this] {
    showHand(root_.cubukac == 1);
    stop();
  });
  addFrameScript(kLeft, [this] { stop(); });
  addFrameScript(kRight, [this] { stop(); });
}

void StoneFairy::showHand(bool stick) {
  platform::setVisible(*this, "cubukmc", stick);
  platform::setVisible(*this, "sakol", !stick);
}

// The end of any beam's flight lets the next press start from beam 1.
Beam::Beam(shell::Anasahne& root) : root_(root) {
  addFrameScript(kEnd, [this] {
    root_.atessay = 0.0;
    gotoAndStop(1);
    visible = false;
  });
}

StoneBurst::StoneBurst() {
  addFrameScript(kEnd, [this] {
    visible = false;
    gotoAndStop(1);
  });
}

// The notice goes through the level frame, which shows the continue or the
// game-over panel by the lives left and does nothing once the player has
// gone on (or the notice came already, as for level 4's even stones).
FairyBurst::FairyBurst() {
  addFrameScript(kGone, [this] {
    visible = false;
    x = kOut;
  });
  addFrameScript(kNotice, [this] {
    if (auto* level = dynamic_cast<LevelFrame*>(parent())) level->notice();
    gotoAndStop(1);
  });
}

}  // namespace levels::stonefall
