// The runner fairy clip (`lumohareket_98` in level 1): its drawn parts walk,
// jump, fall and step back on fixed stretches of its timeline, and its frame
// scripts keep the root's jump and standing fields and hand the end of a fall
// back to the level.
//
//   frames   1        idle (rests here)
//            7 - 21   walk, looped by frame 22
//           72 - 106  jump; a second press restarts it from 72, possible
//                     until frame 92 (frame 93 clears the press counts)
//          107 - 177  fall after a hit; 177 goes to 1, which calls the notice
//          178 - 195  step back
//
// The jump arc is drawn inside the clip: the body, the shield aura `haremc`
// and the hit box `lumok` follow the same keyframes, so the hit box rises and
// falls with the picture. Frame 93 moves the clip itself to (180, 330) and
// frame 106 back to (130, 300); the drawing makes up for both moves so that a
// first jump lands smoothly.
#pragma once

#include "platform/clip.h"

namespace shell {
class Anasahne;
}

namespace levels::runner {

// What the fairy asks of the level it runs in.
class RunnerLevel {
 public:
  virtual ~RunnerLevel() = default;
  // `ilerinbr` 1: at the end of a jump the fairy walks on, else it stands.
  virtual bool walksOn() const = 0;
  // The fall has ended: the level's life-lost notice.
  virtual void fallEnded() = 0;
};

// Where the runner fairies' frame scripts differ from one level to another.
struct FairyScript {
  // Frames 1, 7, 93 and 106 clear both root `ziplama` and `ziplanmis`; else
  // 1, 7 and 106 clear only `ziplanmis` and 93 only `ziplama`.
  bool clears_both_counts;
  // Frames 93 and 106 also set the clip's y (330, 300), not only its x.
  bool moves_y;
};

inline constexpr FairyScript kLevel1Fairy{true, true};
inline constexpr FairyScript kLevel2Fairy{false, false};

class RunnerFairy : public platform::MovieClip {
 public:
  static constexpr int kIdle = 1, kWalk = 7, kWalkLoop = 22, kJump = 72, kJumpLow = 93, kJumpEnd = 106, kFall = 107,
                       kFallEnd = 177, kBack = 178, kBackEnd = 195;
  static constexpr double kHomeX = 130, kHomeY = 300;

  RunnerFairy(shell::Anasahne& root, const FairyScript& script);

 private:
  shell::Anasahne& root_;
  RunnerLevel* level() const;
  void idle();
  void walk();
  void lowPoint();
  void landed();

  const FairyScript& script_;
};

}  // namespace levels::runner
