// The scripted clips of levels 3 and 4: the fairy, the beams and the bursts.
// Their drawing is in assets/symbols/stonefall.xml; here are the frame
// scripts the game gives them.
//
//   lumo3_167        the fairy `lumo3`: 1 front pose (the stick in hand or
//                    the bare arm by root `cubukac`), 2 leaning left, 3 right
//   atesgonder_187   a beam `isinmc1` ... `isinmc3`: rests on 1; played from
//                    2 its inner clip `ates` flies up; 48 ends the flight
//   karpatla_178     a stone burst `karpat1` ... `karpat7`: 2 to 5, hidden at 6
//   karpatlal3_175,  the fairy-hit burst `karpatlumo`: 2 to 7 on the fairy,
//   karpatlal4_196   hidden and moved out at 8, the life-lost notice at 34
#pragma once

#include "platform/clip.h"

namespace shell {
class Anasahne;
}

namespace levels::stonefall {

class StoneFairy : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "lumo3_167";
  static constexpr int kFront = 1, kLeft = 2, kRight = 3;
  explicit StoneFairy(shell::Anasahne& root);
  // The hand by root `cubukac`: the stick, or the bare arm.
  void showHand(bool stick);

 private:
  shell::Anasahne& root_;
};

class Beam : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "atesgonder_187";
  static constexpr int kFly = 2, kEnd = 48;
  explicit Beam(shell::Anasahne& root);

 private:
  shell::Anasahne& root_;
};

class StoneBurst : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "karpatla_178";
  static constexpr int kShow = 2, kEnd = 6;
  StoneBurst();
};

class FairyBurst : public platform::MovieClip {
 public:
  static constexpr const char* kClass3 = "karpatlal3_175";
  static constexpr const char* kClass4 = "karpatlal4_196";
  static constexpr int kShow = 2, kGone = 8, kNotice = 34;
  FairyBurst();
};

}  // namespace levels::stonefall
