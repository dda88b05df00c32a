// The big-stone hint `tasmesaji_153` (level 1's child `tasmesaj`): tells the
// player to press jump twice for the big stones. Hidden at entry; the root's
// life-lost notice shows it once after a big stone was touched. Its close
// button `cik` hides it again (`bic`).
#pragma once

#include "platform/clip.h"
#include "shell/scripted.h"

namespace levels::runner {

class StoneHint : public platform::MovieClip, public shell::Scripted {
 public:
  static constexpr const char* kClass = "tasmesaji_153";
  explicit StoneHint(shell::Anasahne& root) : root_(root) {}
  static constexpr const char* kTurkish =
      "BÜYÜK TAŞLARDAN GEÇMEK İÇİN  \n  ZIPLAMA BUTONUNA \n 2 KEZ ARDARDA BASMALISINIZ....";
  static constexpr const char* kEnglish =
      "YOU SHOULD PRESS THE \n JUMP BUTTON 2 TIMES  \n TO PASS FROM THE BIGGEST STONE";

  void setup() override;
  void bic() { visible = false; }

 private:
  shell::Anasahne& root_;
};

}  // namespace levels::runner
