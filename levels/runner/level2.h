// Level 2 (`o1l2_154`, root child `o1l2`): the second runner level, over
// uneven ground.
//
// The fairy keeps its x; gravity carries it up and down over the terrain
// shape `taban`, which scrolls towards it in the world container `basamak`
// together with the star row `l2star` (24 stars and the shield pickup
// `korumamc`). The stone row `tas` and the two crows `karga1`, `karga2` come
// at it; a jump pushes it up, a second press in the same jump harder. The
// level ends when the star row has scrolled to x -9700; the frame then walks
// `lumoson` out.
//
// Three game timers wait for the forward button: the world `enterfonk`, the
// road `enterfonk2` and the stones `enterfonktas`. The physics runs on the
// frame tick from the first start on, whatever the state.
#pragma once

#include <memory>

#include "levels/frame/level_frame.h"
#include "levels/runner/fairy_runner.h"
#include "levels/runner/runner_world.h"
#include "platform/sound.h"

namespace levels::runner {

class Level2 : public LevelFrame, public RunnerLevel {
 public:
  static constexpr const char* kClass = "o1l2_154";
  static constexpr const char* kFairyClass = "lumohareketl2_157";
  static constexpr double kGoal = -9700;  // the star row's x at the end of the level
  static constexpr int kStars = 24, kStones = 10;
  // The ground probe: ahead of the fairy by the last probe offset, 12 px above its origin.
  static constexpr double kProbeAbove = 12;

  explicit Level2(shell::Anasahne& root);

  // ---- level fields ----
  double lumoy = 0;  // vertical speed, px per frame, down positive
  double lumox = 0;  // horizontal speed, always 0
  double gravity = 1;
  double downarr[3] = {-20, 0, 20};        // probe offsets; the ground probe uses the last
  double ilerinbr = 0;                     // 1 walking, 0 standing (read at the end of a jump)
  double yavaslik = 0;                     // 0 walking, 1 after back: the stones' step
  double ss = 0;                           // shield: 0 none, 1 on, 2 hidden test mode
  double entersay = 0, enterhafiza = 0;    // stone ticks since start or continue; their rate
  double entersay2 = 0, enterhafiza2 = 0;  // world ticks since entry; their rate
  double kargaveri = 0, kargaveri2 = 0;    // the crows' launch draws
  Shield shield;                           // `koruman`, `koruman1`, `koruman2`
  platform::Sound karses;
  platform::TimerPtr enterfonk, enterfonk2, enterfonktas;  // world, road, stones
  platform::TimerPtr koruma;                               // the shield: runs on through pause
  platform::TimerPtr zaman2;                               // `ekzaman`'s seconds, from the first forward on

  // ---- handlers ----
  void b2i();   // forward: walk and start the world (on pointer over)
  void b2i3();  // back: stand; the stones keep coming
  void b2();    // jump
  void zipkont();
  void temelenter();   // starts the per-frame physics (once)
  void zamanfonkd();   // the world
  void zamanfonkd2();  // the road
  void zamanfonkdt();  // stones, crows, shield pickup, hits
  void zamanfonk2() { ekzaman += 1; }
  void korumaf();
  void kargarandom();
  void kargarandom2();

  // ---- RunnerLevel ----
  bool walksOn() const override { return ilerinbr == 1; }
  void fallEnded() override { notice(); }

  platform::MovieClip* fairy() const { return lumo_.get(); }
  // One step of the physics (what each frame runs).
  void physicsStep();

 protected:
  void layout() override;
  void makeTimers() override;
  void actorsAtStart() override;
  void actorsAtContinue() override;
  void actorsAtHit() override;
  void actorsAtPause(bool paused) override;
  void actorsAtWalkFrame() override;

 private:
  void actorsBack();
  void moveCrow(const char* crow_name, double& draw, double launch, void (Level2::*redraw)());
  void stopWorld();

  std::shared_ptr<platform::MovieClip> lumo_;  // `lumo`: basamak.lumoic
  bool goal_reached_ = false;
};

}  // namespace levels::runner
