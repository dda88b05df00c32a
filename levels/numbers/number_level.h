// The number levels (5 `level5_200`, 6 `level6_240`, and level 7 built on
// them): the player drags the fairy `lumo5` onto the number items that the
// field `countmc` pops up in waves; each taken item adds its points, which
// may be negative, to root `puan` and to the level's `puanic5`, and the level
// is won when `puanic5` reaches the goal. Stones (and in level 6 two bats
// that cross the field every ten seconds) cost a life.
//
// Everything around the play is the level frame's; this class fills its
// hooks and runs the main tick `kaydirfonk` (every 24 ms on `timeline`) and
// the bat tick `kaydirfonke` (every second on `engeller5`). The main tick's
// order matters: texts and HUD first (so they show the state before this
// tick's pick-ups), then the wave test, the pick-ups, the goal (which ends
// the tick, so a goal never costs a life), and last the hit test.
#pragma once

#include "levels/frame/level_frame.h"
#include "levels/numbers/hazards.h"
#include "levels/numbers/item_waves.h"

namespace levels::numbers {

// What sets one number level apart from the others.
struct NumberRules {
  int level = 0;
  double goal = 0;  // `puanic5` at least this: the goal (level 7: the wand phase)
  const char* goal_trk = nullptr;
  const char* goal_eng = nullptr;
  const char* progress_trk = nullptr;  // followed by `puanic5`
  const char* progress_eng = nullptr;
};
const NumberRules& number_rules(int level);

class NumberLevel : public LevelFrame {
 public:
  static constexpr double kHomeX = 750, kHomeY = 410;

  NumberLevel(shell::Anasahne& root, int level);

  // ---- level fields ----
  double puanic5 = 0;            // points of the attempt: the goal counter
  double lumox = 0, lumoy = 0;   // the drop point
  double lumostrt = 0;           // grabs since the start, continue or restart
  double kapa = 0;               // 0: hits are tested; 2: hidden test mode
  double yarasasayac = 10;       // the bat countdown
  platform::TimerPtr timeline;   // the main tick
  platform::TimerPtr engeller5;  // the bat tick

  // ---- handlers ----
  void movedrag();
  void movestop();
  // The main tick: the goal texts, the fairy, the HUD, the next wave and the
  // numbers taken, in that order on every number level; then tickRules().
  void kaydirfonk();
  void kaydirfonke();
  void l5sonu();

  const NumberRules& rules() const { return rules_; }
  platform::MovieClip* fairy() const;
  ItemField* field() const;
  StoneField* stones() const;
  BatLauncher* bat(int n) const;  // 1 or 2; null in level 5

 protected:
  void layout() override;
  void makeTimers() override;
  void actorsAtStart() override;
  void actorsAtContinue() override;
  void actorsAtRestart() override;
  void actorsAtHit() override;
  void actorsAtPause(bool paused) override;

  // The rest of the main tick: levels 5 and 6 test the goal, then the
  // hazards; level 7 has its objects, wand and poison first.
  virtual void tickRules();

  // ---- the steps of the main tick that level 7 shares ----
  void goalTexts();
  void steerFairy();  // drop point, bounds and facing
  void nextWaveIfDone();
  void takeNumbers();
  void takePoints(double points);
  bool fairyMeetsHazard() const;
  // The goal: the fairy flies out and the level ends.
  void goalReached();

  void endDrag();
  void fairyHome();  // at the start place, shown, with the drop point there, not dragged
  void freshWave();  // a new wave and the stones at new heights
  void batsAtRest();

 private:
  const NumberRules& rules_;
};

}  // namespace levels::numbers
