// Level 8's end panel `levelsonu` (`levelbitis8sonu_315`): the end of the
// game, Turkish art on frame 1 and English on frame 2; its `contin` is the
// continue button of both, wired by the level frame (to scene 3, `mapac` 1).
#pragma once

#include "platform/clip.h"
#include "shell/anasahne.h"

namespace levels::dragon {

class EndPanel8 : public platform::MovieClip, public shell::Scripted {
 public:
  static constexpr const char* kClass = "levelbitis8sonu_315";
  explicit EndPanel8(shell::Anasahne& root) : root_(root) {}
  // Picks the art of the language in use, and stays there.
  void setup() override { gotoAndStop(root_.english() ? 2 : 1); }

 private:
  shell::Anasahne& root_;
};

}  // namespace levels::dragon
