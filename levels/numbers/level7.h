// Level 7 (`level7_250`, root child `level7`): the last number level.
//
// Built on the number level, with its own field (five number items, three
// of them minus ones, and with every wave a set of objects worth points and
// sometimes poison mushrooms), five stones and level 6's bats. Around that:
// - the objects table `tablolevel5` shows at every start before play, and
//   the objects button `nesnep` shows it again during play; closing it
//   resumes exactly what it stopped;
// - every poison mushroom costs 10 points; the tenth costs a life and
//   poisons the fairy for four seconds (scenePoisoned) before the notice;
// - at 1000 points the wand phase clears the field, stops the clock and the
//   bats, puts the wand `asa` at (160, 280) and plays the end tune; touching
//   the wand adds 100 and ends the level. The wand phase is play going on
//   (sceneRunning) with the clock held: `sonmuzik` above 0.
#pragma once

#include "levels/numbers/number_level.h"

namespace levels::numbers {

class Level7 : public NumberLevel {
 public:
  static constexpr const char* kClass = "level7_250";
  static constexpr double kWandX = 160, kWandY = 280;
  static constexpr double kPoisonLimit = 10;

  explicit Level7(shell::Anasahne& root) : NumberLevel(root, 7) {}

  // ---- level fields ----
  double zehir = 0;          // poison mushrooms eaten
  double sayize = 0;         // ticks of the poison timer
  double sonmuzik = 0;       // 0 before the wand phase, 1 in it, 2 with the end tune started
  platform::TimerPtr timez;  // the poison timer, made anew at each poisoning

  // ---- handlers ----
  void nes2() { nesnelerfonk(); }
  void nesnelerfonk();
  void kd();
  void oyunadon();
  void zehirfonk();

  bool wandPhase() const { return sonmuzik > 0; }

 protected:
  void layout() override;
  void makeTimers() override;
  void actorsAtStart() override;
  void actorsAtContinue() override;
  void actorsAtWalkLeg(int leg) override;
  void tickRules() override;
  // The clock rests in the wand phase, whatever restarts its timer.
  bool clockRunsIn(SceneState s) const override { return s == SceneState::sceneRunning && !wandPhase(); }

 private:
  void startPressed();
  void takeObjects();
  bool takeWand();
  void eatPoison();
  void beginWandPhase();
  void poisoning();
  void poisonTick();
  void poisonOff();

  bool table_from_wand_ = false;  // the table was opened in the wand phase
};

}  // namespace levels::numbers
