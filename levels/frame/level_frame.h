// The level frame: everything the eight level scenes share around their play.
//
// One class for every level, driven by the level's row of the table
// (level_table.h). A level clip is a LevelFrame (the level parts subclass it
// and fill the hooks below with their actors); the frame places the shared
// panels it does not find among the level's children, wires their buttons to
// the handlers below, owns the 1-second clock `zaman`, the game timers the
// level makes with gameTimer(), the rewarded advert and the end walk, and
// keeps the scene's state (level_state.h). Every handler first checks that
// the scene is in a state that allows it, and does nothing otherwise.
//
// The road of an attempt: entry -> sceneAwaitingStart; start (`stb2`, `lgb2`)
// -> sceneRunning; a hit (hit()) -> sceneLifeLost; the fall ends (notice())
// -> sceneContinuePrompt or sceneGameOver; continue (`donstb2`, `retb2`) or
// restart (`gostb2`, `patb2`) -> sceneRunning; the goal (sonyurume()) ->
// sceneEndWalk -> sceneEndPanels -> the next level's scene. Pause (`pse1`)
// and resume (`ply1`) switch between sceneRunning and scenePaused; the exit
// buttons (`edstb2`, `getb2`) open sceneExitPrompt over a halted scene, whose
// no goes back to the state before.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/frame/level_state.h"
#include "levels/frame/level_table.h"
#include "platform/adverts.h"
#include "platform/clip.h"
#include "platform/find.h"
#include "platform/timer.h"
#include "shell/scripted.h"

namespace levels {

class Tally;

// When the frame starts a game timer.
enum class TimerStart {
  withPlay,  // start, continue, restart and resume start it
  byLevel,   // only the level starts it (resume starts it again if pause stopped it)
};

class LevelFrame : public platform::MovieClip, public shell::Scripted {
 public:
  LevelFrame(shell::Anasahne& root, const LevelRow& row);
  ~LevelFrame() override;

  const LevelRow& row() const { return row_; }
  SceneState state() const { return state_; }

  // ---- fields of the level clip ----
  double seskis = 0;  // 1: sound effects off in this level
  double dakika = 0, saniye = 0;
  double ekzaman = 0;        // elapsed seconds of the attempt
  double reklamac = 0;       // 1 while the rewarded advert shows
  platform::TimerPtr zaman;  // the clock
  std::unique_ptr<platform::FullScreenAd> rewardedVideoAd;

  // ---- entry ----
  void setup() final;

  // ---- handlers ----
  void stb2() { start(); }
  void lgb2() { start(); }
  void zamanfonk();
  void donstb2() { resumeAfterHit(); }
  void retb2() { resumeAfterHit(); }
  void gostb2() { restart(); }
  void patb2() { restart(); }
  void edstb2() { exitPressed("exite"); }
  void getb2() { exitPressed("gameend"); }
  void ob1() { offerYes(); }
  void ob2() { offerYes(); }
  void ob3() { offerNo(); }
  void ob4() { offerNo(); }
  // Virtual where a level does more around the advert and the effects (level 8's music).
  virtual void reklamyukle();
  virtual void rewardHandler(const platform::AdReward& reward);
  void pse1();
  void ply1();
  virtual void onClickPause();
  void onClickPlay();
  void dev2() { firstEndPanelDone(); }
  void co2() { firstEndPanelDone(); }
  void dev22() { secondEndPanelDone(); }
  void co22() { secondEndPanelDone(); }

  // ---- what the level's own code calls ----
  // A hit in the game tick: the life is taken, the offer may show, and the
  // notice follows (at once, or when the level's fall or burst ends and
  // calls notice()). `offer_below` < 0: the row's limit. False when the scene
  // was not running (one hit per tick; no hit after the goal).
  bool hit(double offer_below = -1);
  // The life-lost notice after a hit (the root's `cikis` ... `cikis8` come
  // here too): the continue or game-over panel, and the state it leads to.
  void notice();
  // The goal is reached: the end walk starts. Runs once per reached goal.
  void sonyurume();
  // A game timer owned by this clip; made at entry (in makeTimers), started
  // and stopped by the frame's steps.
  platform::TimerPtr gameTimer(double delay_ms, int repeat, std::function<void()> tick,
                               TimerStart when = TimerStart::withPlay);
  // Plays a library sound while the level's effects are on.
  void playEffect(const char* sound);
  // Points won in play: root `puan` and the attempt's `puanic` rise together.
  void addPoints(double points);
  // HUD: lives and score; the clock (plain digits, or 00 to 09 with a zero).
  void writeHud();
  void writeClock(bool plain);
  // The exit button of the current language shown, the other hidden.
  void exitButtonByLanguage();
  void hideExitButtons();
  // A child of this clip by instance name, or null.
  platform::DisplayPtr part(const std::string& path) const { return find(path); }
  // Shows or hides, or writes the text of, a part by path (nothing when
  // there is no such part).
  void showPart(std::string_view path, bool shown) { platform::setVisible(*this, path, shown); }
  void setText(std::string_view path, const std::string& text) { platform::setText(*this, path, text); }
  Tally* tally() const;

 protected:
  shell::Anasahne& root_;

  // ---- hooks: the level's own actors at each step (all empty here) ----
  virtual void layout() {}         // when the scene shows: the level's own places
  virtual void makeTimers() {}     // when the scene shows: gameTimer(...) and the level's sounds
  virtual void actorsAtStart() {}  // the start button: the level's actors in place
  virtual void actorsAtContinue() {}
  virtual void actorsAtRestart() {}  // restart in place
  virtual void actorsAtHit() {}      // the fairy falls, the hazards move out of reach
  virtual void actorsAtPause(bool /*paused*/) {}
  virtual void actorsAtTimeLimit() {}
  virtual void actorsAtExit() {}                // an exit button was pressed
  virtual void actorsAtWalkFrame() {}           // every frame of the end walk
  virtual void actorsAtWalkLeg(int /*leg*/) {}  // a stretch of the walk is done
  // States beside sceneRunning in which the clock may tick (level 8's own).
  virtual bool clockRunsIn(SceneState s) const { return s == SceneState::sceneRunning; }
  // The state the start button leads to (level 8 waits for its begin button).
  virtual SceneState stateAtStart() const { return SceneState::sceneRunning; }

  void setState(SceneState s) { state_ = s; }
  // Level 2 counts the attempt's seconds with a timer of its own.
  bool clock_counts_ekzaman = true;
  void startGameTimers();  // the withPlay timers
  void stopGameTimers();
  void stopAll();  // the clock and every game timer
  void showCurtain(bool shown);

 private:
  struct GameTimerSlot {
    platform::TimerPtr timer;
    TimerStart when;
    bool stopped_by_pause = false;
  };

  void placePanels();
  void curtainUnderPanels();
  void wireButtons();
  void makeRewardedAdvert();
  void start();
  void resumeAfterHit();
  void restart();
  void exitPressed(const char* button);
  void exitAnsweredNo();
  void offerYes();
  void offerNo();
  void firstEndPanelDone();
  void secondEndPanelDone();
  void walkFrame();
  void endWalkDone();
  void showNotice();
  void rewardText();
  bool english() const;

  const LevelRow& row_;
  SceneState state_ = SceneState::sceneAwaitingStart;
  SceneState before_exit_ = SceneState::sceneAwaitingStart;
  std::vector<GameTimerSlot> timers_;
  int walk_leg_ = 0;
  bool advert_wanted_ = false;  // reklamyukle asked for it: show it once it has loaded
  double puan_at_exit_ = 0;     // the score before the exit's score rule, for the answer no
};

}  // namespace levels
