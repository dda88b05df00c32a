// The play that levels 3 and 4 share: the fairy `lumo3` at the bottom of the
// stage moved by two arrows, the falling waves of the container `oyun3tas`
// (falling_waves.h), the magic stick with its 30-second countdown, the fire
// button and its three beams, the bursts, and the main game tick
// `kaydirfonk2` that tests everything against everything. After the goal's
// star the fairy flies up (`lumo3son`, the frame's end walk) and the tally
// counts.
//
// Everything around the play is the level frame's; this class fills its hooks.
// The five timers and who runs them:
//   zaman      the frame's clock
//   buzkay     ice-path scroll         } frame game timers: start, continue,
//   kaydir     falling-objects mover   } restart and resume start them; a hit,
//   kaydir2    main game tick          } pause, exit, the limit and the end stop them
//   zamanlev3  stick countdown: started only by a pickup and by resume (and
//              continue) while the fairy holds the stick
// A hit that leaves lives stops the clock, the mover and the ice but lets the
// main tick and the countdown run on behind the notice: a beam still in
// flight breaks stones and the stick time runs out. A hit that leaves no life
// stops all five.
//
// Unlike the frame's one hit a tick, every stone that reaches the fairy in a
// tick costs a life, until none is left. The notice comes with the fairy-hit
// burst's frame 34 (clips.h), or at once for level 4's even stones; when both
// kinds hit in one tick the one at once covers them all, and the burst's
// later notice finds the scene gone on and does nothing.
#pragma once

#include "levels/frame/level_frame.h"
#include "levels/stonefall/clips.h"
#include "levels/stonefall/falling_waves.h"
#include "platform/sound.h"

namespace levels::stonefall {

struct StoneRules {
  int level = 0;                    // 3 or 4
  double step = 0;                  // the fairy's step per tick per arrow press: 12 / 15
  double goal = 0;                  // stars that win the level: 30 / 24
  const char* goal_text = nullptr;  // the star counter's head: "30/" / "24/"
  bool even_stones_hard = false;    // level 4: beams break only odd stones, an even stone's notice comes at once
  bool stage_edges = false;         // level 4: a stone beyond the stage's edges never hits
  bool wave_starts_ice = false;     // level 4: `oyna3` starts `buzkay` too
};

class StoneLevel : public LevelFrame {
 public:
  static constexpr double kFairyX = 300, kFairyY = 410;
  static constexpr double kLeftEnd = 50, kRightEnd = 750;
  static constexpr double kHitLine = 410;  // a stone lower than this passes the fairy by
  static constexpr double kStickSeconds = 30;
  static constexpr int kBeams = 3;

  StoneLevel(shell::Anasahne& root, const LevelRow& row, const StoneRules& rules);
  const StoneRules& rules() const { return rules_; }

  // ---- level fields ----
  double yonver = 0;     // the fairy's step per main tick
  double geri = 0;       // seconds of stick time left
  double yildizsay = 0;  // stars caught in the attempt
  double den = 0;        // 0: the stones are tested against the fairy
  double deg = 0;        // the layout draw of `oyna3` (read by nothing)
  platform::Sound dusme2, topses, lazerses, kirikses;
  platform::TimerPtr zamanlev3, buzkay, kaydir, kaydir2;

  // ---- handlers ----
  void oksa3();    // right arrow down
  void oksa3w();   // right arrow up
  void okso3();    // left arrow down
  void okso3w();   // left arrow up
  void ates3w();   // fire down
  void ates3wu();  // fire up
  void atesfonk();
  void zamanfonkl3();
  void buzkaydir();
  virtual void kaydirfonk();  // the mover (level 4 adds the zig-zag)
  void kaydirfonk2();
  void oyna3();
  void l3sonu();

  FallingObjects* container() const;
  StoneFairy* fairy() const;

 protected:
  void layout() override;
  void makeTimers() override;
  void actorsAtStart() override;
  void actorsAtContinue() override;
  void actorsAtRestart() override;
  void actorsAtPause(bool paused) override;
  void actorsAtTimeLimit() override;
  void actorsAtWalkFrame() override;
  // A stone left the play: level 4 clears its sideways step (0: every stone).
  virtual void stoneOut(int /*stone*/) {}

 private:
  void wireControls();
  void wireExit();
  void placeForPlay();
  void newAttempt();
  void stickGone();
  void moveFairy();
  void stickTests(platform::DisplayObject& box);
  void beamTests();
  void breakStone(int n);
  void starTests(platform::DisplayObject& box);
  void stoneTests(platform::DisplayObject& box);
  void fairyHit(int n, bool at_once);
  void park(platform::DisplayObject* o) const;
  void play(const platform::Sound& s) const;

  const StoneRules& rules_;
};

}  // namespace levels::stonefall
