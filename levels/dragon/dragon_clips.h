// The drawn clips of level 8 that carry scripts of their own.
//
// Each rests on frame 1 and is played from frame 2 by the level; its last
// scripted frame hands back to the level (level8.h): the dragon's entrance
// starts the crystal-and-fireball tick, its death calls `l8sonu`, the goblin
// bursts free the goblin slots, the beam keeps the root's `isin8data`, the
// fall ends with the life-lost notice. A clip that has been taken off the
// level finds no level any more and hands back nothing.
#pragma once

#include "platform/clip.h"

namespace shell {
class Anasahne;
}

namespace platform {
class Library;
}

namespace levels::dragon {

// The obstacle strip `engelmc`: ground obstacles `e1` ... `e6` (hit box
// `engelkutu` each) and the bat `yarasa`, laid out anew for every pass.
class Strip8 : public platform::Sprite {
 public:
  static constexpr const char* kClass = "engeller8mc_285";
  static constexpr int kObstacles = 6;
  explicit Strip8(shell::Anasahne& root) : root_(root) {}
  void oyun8();

 private:
  shell::Anasahne& root_;
};

// The dragon `ejder`: waits at 1, enters over 2 ... 216, stands at 217,
// breathes at 218, dies at 219; hit box `kutu`.
class Dragon8 : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "ejdermc_292";
  static constexpr int kWait = 1, kEntrance = 2, kEntranceEnd = 216, kStand = 217, kBreath = 218, kDeath = 219;
  static constexpr double kBoxInPlace = 140;  // `kutu`'s x while the dragon stands
  Dragon8();
  bool inPlace() const;
};

// The dragon's entrance loop `ejder1` (a roar a second), breath `ejder3` and death `ejder4`.
class DragonRoar : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "ejder1_293";
  DragonRoar();
};
class DragonBreath : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "ejder2_300";
  DragonBreath();
};
class DragonDeath : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "ejder5_304";
  DragonDeath();
};

// A goblin burst, `gnpat` (goblin 1) and `gnpat2` (goblin 2).
class GoblinBurst : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "goblinpat_289";
  explicit GoblinBurst(shell::Anasahne& root);

 private:
  shell::Anasahne& root_;
};

// The beam `isinmc`: one in flight at a time, for 14 frames.
class Beam8 : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "ates8_279";
  explicit Beam8(shell::Anasahne& root);

 private:
  shell::Anasahne& root_;
};

// The fairy `lumo8`: idle at 1, jump over 7 ... 46.
class Fairy8 : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "lumo8_278";
  static constexpr int kIdle = 1, kJump = 7, kJumpEnd = 46;
  explicit Fairy8(shell::Anasahne& root);

 private:
  shell::Anasahne& root_;
};

// The firing pose `lumoates`, shown in the fairy's place for 7 frames.
class FiringPose8 : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "lumo8ates_282";
  FiringPose8();
};

// The fall `lumodus8`: 70 frames, then the life-lost notice.
class Fall8 : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "lumo8dus_281";
  Fall8();
};

// The power-up aura `haremc`: frames 1 ... 40 glow, 41 ... 80 blink as the
// warning; each half loops on itself.
class Aura8 : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "haremc_l8";
  static constexpr int kWarning = 41;
  Aura8();
};

void register_dragon_clips(platform::Library& library, shell::Anasahne& root);

}  // namespace levels::dragon
