// Level 8 (`level8_276`, root child `level8`): the dragon level, the last of the game.
//
// The fairy `lumo8` stands on the right facing left; `up` makes it jump,
// `fire` shoots a beam to the left, `bas` begins the play once the start
// panel is gone (until then only the clock runs: sceneAwaitingBegin). First
// two goblins walk on the left; 18 kills bring the dragon, which enters,
// stands and now and then breathes a fireball along the ground; 90 beam hits
// kill it and the game ends (end_of_game.cpp). All the while the obstacle
// strip scrolls in from the left (ground obstacles and a bat to jump over),
// and now and then a crystal flies by high up: catching it gives 15 seconds
// in which the strip does no harm. An obstacle or the bat costs a life at
// once, fireballs every third hit.
//
// The game runs on three 24 ms timers (main tick `kaydirfonk`, strip tick
// `kaydirfonke`, crystal-and-fireball tick `pfonk`) and the power-up seconds
// `hfonk`, which a pause or a fall do not stop. The drawn clips report back
// through their frame scripts (dragon_clips.h). Everything around the play is
// the level frame's; this class fills its hooks with level 8's actors.
#pragma once

#include <memory>
#include <vector>

#include "levels/frame/level_frame.h"
#include "platform/clip.h"

namespace levels::dragon {

class Strip8;
class Dragon8;

class Level8 : public LevelFrame {
 public:
  static constexpr const char* kClass = "level8_276";
  static constexpr double kFairyX = 650, kFairyY = 250;
  static constexpr int kGoblinsForDragon = 18, kDragonHits = 90, kFireballHitsPerLife = 3;

  explicit Level8(shell::Anasahne& root);

  // ---- level fields ----
  platform::DisplayPtr gn1, gn2;    // the goblins, made at entry
  double gobilk1 = 1, gobilk2 = 1;  // 1: the goblin's slot is free
  double ginisay1 = 0, ginisay2 = 0;
  double topgini = 0, goblinsay = 0;
  double ejdersay = 0, ejderhedef = 0;
  double atescan = 0, atesrand = 0, atesv = 0, atesv1 = 0;
  double pulsv = 0, pulsv1 = 0;
  double harenum = 0, haretime = 0, gerisay = 15;
  double vuruldum = 0;
  double engelhar = 6;
  double ejdermusic = 0, sonmuzik = 0;
  platform::TimerPtr timeline, timelineeng, pulstime, haresure;

  // ---- handlers ----
  void bb2();  // begin
  void b2();   // jump
  void zipkont();
  void fb2();          // fire
  void kaydirfonk();   // main tick
  void kaydirfonke();  // strip tick
  void pfonk();        // crystal-and-fireball tick
  void hfonk();        // power-up seconds
  void ejderfonk();    // the dragon's entrance starts
  // The end routine, called by the dragon's death clip at its end.
  void l8sonu();

  // ---- what the clips call ----
  void oyun8();          // lays the strip out
  void dragonInPlace();  // the dragon's entrance has ended
  void fallEnded();      // the fairy's fall has ended
  void playSound(const char* sound) { playEffect(sound); }

  // ---- the frame's virtual handlers, with level 8's music ----
  void reklamyukle() override;
  void rewardHandler(const platform::AdReward& reward) override;
  void onClickPause() override;

  platform::MovieClip* clip(const char* instance) const;
  Strip8* strip() const;
  Dragon8* dragon() const;

 protected:
  void layout() override;
  void makeTimers() override;
  void actorsAtStart() override;
  void actorsAtContinue() override;
  void actorsAtHit() override;
  void actorsAtPause(bool paused) override;
  void actorsAtTimeLimit() override;
  void actorsAtExit() override;
  void actorsAtWalkLeg(int leg) override;
  bool clockRunsIn(SceneState s) const override;
  SceneState stateAtStart() const override { return SceneState::sceneAwaitingBegin; }
  void onDispose() override;

 private:
  void wireControls();
  void placePose();
  void crystalCaught();
  void powerUpWarning();
  void powerUpEnd();
  void goblinHits(int which);
  void goblinsReturn();
  void dragonComes();
  void dragonHit();
  void dragonKilled();
  void fireballHit();
  void obstacleHit();
  void lifeLost();
  void clearScene();
  void parkStrip();
  void writeTables();
  void goblinsOnLevel();
  void goblinsOff();
  void showAuras(bool shown);
  void stopDragonMusic();
  bool touches(const platform::DisplayObject* a, const platform::DisplayObject* b) const;
  bool onLevel(const platform::DisplayPtr& o) const { return o && o->parent() == this; }
  platform::DisplayObject* fairyBox() const;
  void setTable(const char* table, const char* field, const std::string& text);

  bool dragon_dead_ = false;                  // the 90th hit came: no second kill, no notice after the fall
  bool ended_ = false;                        // `l8sonu` has run
  std::vector<platform::DisplayPtr> ending_;  // what the ending took off the level
};

// The level 8 clip a drawn child belongs to, or null once it is off the level.
Level8* level8_of(const platform::DisplayObject* child);

}  // namespace levels::dragon
