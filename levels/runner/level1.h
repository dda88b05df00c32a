// Level 1 (`o1level1_75`, root child `o1l1`): the first runner level.
//
// The fairy stands near the left edge; while it walks the four scenery layers
// and the star row `starmc` scroll towards it, and once the forward button was
// used the stone row `taslardizimc` (ten stones and a crow) keeps coming even
// while it stands. Jumps take it over the stones, twice in a row for the big
// ones (`en2`, `en4`, `en5`, `en8`). Twenty stars give 5 points each, the
// shield pickup `pulsmc` makes it safe for 400 ticks. The level ends when the
// star row has scrolled to x -8150; the frame then walks `lumoson` out.
//
// Everything around the play (start, clock, lives, continue, game over, exit,
// offer, pause, effects, the end) is the level frame's; this class fills its
// hooks with level 1's actors and runs the main game tick `zamanfonkd`.
#pragma once

#include <cstdint>
#include <memory>

#include "levels/frame/level_frame.h"
#include "levels/runner/fairy_runner.h"
#include "levels/runner/runner_world.h"
#include "platform/sound.h"

namespace levels::runner {

class Level1 : public LevelFrame, public RunnerLevel {
 public:
  static constexpr const char* kClass = "o1level1_75";
  static constexpr const char* kFairyClass = "lumohareket_98";
  static constexpr double kGoal = -8150;  // the star row's x at the end of the level
  static constexpr int kStars = 20, kStones = 10;

  explicit Level1(shell::Anasahne& root);

  // ---- level fields ----
  double hareket = 0;   // 1 while the fairy walks: scenery and stars scroll
  double tasdur = 0;    // 1 once forward was used in the attempt: the stones move
  double ilerinbr = 0;  // 1 walking, 0 standing (read at the end of a jump)
  double ss = 0;        // shield: 0 none, 1 on, 2 hidden test mode
  double yesilnumber = 0, mornumber = 0, strnumber = 0, tasnumber = 0;
  double entersaytas2 = 0;  // main ticks since the start, continue or restart
  double anlik = 0;         // clock seconds since then
  double yavaslik = 0;      // main ticks delivered in about the first two seconds
  Shield shield;            // `koruman`, `koruman1`, `koruman2`
  platform::Sound topses, karses;
  platform::TimerPtr enterfonk;  // the main game tick
  platform::TimerPtr koruma1;    // the shield

  // ---- handlers ----
  void b2i();   // forward: walk (on pointer over; latches)
  void b2i3();  // back: stand, or step back 25 px
  void b2();    // jump
  void zamanfonkd();
  void korumaf();

  // ---- RunnerLevel ----
  bool walksOn() const override { return ilerinbr == 1; }
  void fallEnded() override { notice(); }

  platform::MovieClip* fairy() const;

 protected:
  void layout() override;
  void makeTimers() override;
  void actorsAtStart() override;
  void actorsAtContinue() override;
  void actorsAtRestart() override;
  void actorsAtHit() override;
  void actorsAtPause(bool paused) override;
  void actorsAtTimeLimit() override;
  void actorsAtWalkFrame() override;

 private:
  void wireControls();
  void resetRate();
  void worldToStart();
  void endShield();
  void countClockSeconds();

  std::shared_ptr<platform::DisplayObject> lumoson_;  // kept while it is off the scene
  double ekzaman_seen_ = -1;                          // the clock's count the main tick saw last; -1: none yet
};

}  // namespace levels::runner
