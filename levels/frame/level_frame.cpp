/*
 * Runs a level scene as a state machine: setup() places and wires the shared parts and leaves the
 * scene waiting, then buttons, timer ticks and calls from the level move state_ from step to step.
 * Steps such as hit(), restart() and pse1() return at once in the wrong state, which makes late or
 * doubled calls harmless. Lives, score and progress sit on the root and outlast the clip; clock,
 * timers and advert belong to the clip. Timers made with gameTimer() share one list, which start,
 * hit, pause and the end walk handle together, and the virtual hooks let a level move its actors
 * at those moments.
 */
#include "levels/frame/level_frame.h"

#include <algorithm>
#include <cstdio>

#include "build_settings.h"
#include "levels/frame/notices.h"
#include "levels/frame/panels.h"
#include "levels/frame/tally.h"
#include "platform/library.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels {
namespace {

using S = SceneState;

// The shared parts a level scene holds, bottom to top, where the level's own
// drawing does not place them itself. A null class is filled from the row.
struct Placed {
  const char* name = nullptr;  // null: the row names it
  const char* class_name = nullptr;
  double x = 0, y = 0;
  bool visible = false;
};

// The order matters twice: placePanels() adds the parts in it, and curtainUnderPanels() takes the
// entries after the curtain as the panels that must lie above it. A new panel with buttons
// therefore belongs below the curtain's entry.
constexpr Placed kParts[] = {
    {.name = "pano", .class_name = "pano_119", .x = 10, .y = 6, .visible = true},
    {.class_name = "frame_curtain"},  // the row's curtain
    {.name = "startbtn", .class_name = "start_122", .x = 220, .y = 120, .visible = true},
    {.name = "oyunadonmc", .class_name = "oyunadon_133", .x = 190, .y = 100},
    {.name = "gameover", .class_name = "gemeover_125", .x = 200, .y = 100},
    {.name = "levelsonu", .x = 200, .y = 110},              // the row's end panel
    {.name = "puanhesap"},                                  // the row's tally, above the first end panel
    {.class_name = "levelbitis2_131", .x = 200, .y = 110},  // the row's second end panel
    {.name = "odulbildirmc", .class_name = "odullubildir_147", .x = 190, .y = 345},
    {.name = "exite", .class_name = "frame_exite", .x = 520, .y = 6, .visible = true},
    {.name = "gameend", .class_name = "frame_gameend", .x = 520, .y = 6},
    {.name = "pse", .class_name = "frame_pse", .x = 424, .y = 6, .visible = true},
    {.name = "ply", .class_name = "frame_ply", .x = 424, .y = 6},
    {.name = "pause_btn", .class_name = "frame_effects_on", .x = 472, .y = 6, .visible = true},
    {.name = "play_btn", .class_name = "frame_effects_off", .x = 472, .y = 6},
    {.name = "oyundancikmc", .class_name = "cikismc_152"},
};

// The instance name of a shared part in a level ("" when the level has none).
std::string part_name(const Placed& p, const LevelRow& row) {
  if (p.name) return p.name;
  if (std::string(p.class_name) == "frame_curtain") return row.curtain;
  return row.second_panel ? row.second_panel : "";
}

// Pads a single digit only: 7 gives "07", 12 stays "12", and 60, which the seconds do reach, stays
// "60".
std::string two_digits(double v) {
  std::string t = platform::num_to_text(v);
  return v >= 0 && v <= 9 ? "0" + t : t;
}

}  // namespace

const char* state_name(SceneState s) {
  switch (s) {
    case S::sceneAwaitingStart: return "sceneAwaitingStart";
    case S::sceneRunning: return "sceneRunning";
    case S::scenePaused: return "scenePaused";
    case S::sceneLifeLost: return "sceneLifeLost";
    case S::sceneContinuePrompt: return "sceneContinuePrompt";
    case S::sceneGameOver: return "sceneGameOver";
    case S::sceneExitPrompt: return "sceneExitPrompt";
    case S::sceneEndWalk: return "sceneEndWalk";
    case S::sceneEndPanels: return "sceneEndPanels";
    case S::sceneAwaitingBegin: return "sceneAwaitingBegin";
    case S::sceneObjectsTable: return "sceneObjectsTable";
    case S::scenePoisoned: return "scenePoisoned";
  }
  // Reached only by a value that has no case above, so a state added to the enum needs its line
  // here to get a name.
  return "?";
}

// Both arguments are kept as references, so the root and the table row have to outlive the clip.
LevelFrame::LevelFrame(shell::Anasahne& root, const LevelRow& row) : root_(root), row_(row) {}

LevelFrame::~LevelFrame() = default;

bool LevelFrame::english() const { return root_.english(); }

// Null when the child is absent or is not a Tally, so callers test the result. The child list
// keeps the object alive, not this pointer.
Tally* LevelFrame::tally() const { return dynamic_cast<Tally*>(getChildByName("puanhesap").get()); }

// ---- entry ----

void LevelFrame::placePanels() {
  platform::Library* lib = root_.services().library;
  if (!lib) return;
  for (const Placed& p : kParts) {
    std::string inst = part_name(p, row_);
    std::string cls = p.class_name ? p.class_name : "";
    if (inst.empty()) continue;
    // Falls back to the common end panel while the row's own class is not registered; the tally on
    // the next line falls back to the placeholder in the same way.
    if (inst == "levelsonu") cls = lib->has(row_.end_panel_class) ? row_.end_panel_class : "levelbitis2_131";
    if (inst == "puanhesap") cls = lib->has(row_.tally_class) ? row_.tally_class : PlaceholderTally::kClass;
    // A part found here keeps the position, depth and visibility the level gave it; the table's
    // values apply only to parts created below.
    if (getChildByName(inst)) continue;  // the level's own drawing placed it
    platform::DisplayPtr o = lib->create(cls);
    o->name = inst;
    o->x = p.x;
    o->y = p.y;
    o->visible = p.visible;
    addChild(o);
  }
}

void LevelFrame::setup() {
  auto& root = root_;
  // Has to come first: the children's own setup and wireButtons() look the parts up by name, and a
  // part missing at that point would stay unwired.
  placePanels();
  // The panels, the tally and the level's own scripted children pick their
  // language and wire themselves when the scene is shown.
  for (const auto& c : std::vector<platform::DisplayPtr>(children()))
    if (auto* s = dynamic_cast<shell::Scripted*>(c.get())) s->setup();

  reklamac = 0;
  root.can = 4;
  if (row_.rules == RootRules::firstLevel && root.mapten == 1 && root.levels > 1) {
    root.can = 4;
    root.puan = 0;
  }
  makeRewardedAdvert();
  exitButtonByLanguage();
  // Entering the level the player has reached puts the score back to the stored puantut, so points
  // from an abandoned attempt do not carry over.
  if (root.levels == row_.level) root.puan = root.puantut;
  layout();
  root.puanic = 0;
  root.interad = 0;
  seskis = 0;
  dakika = saniye = ekzaman = 0;
  // Comes after the score line above, which must compare the old `levels`. Set earlier, it would
  // make that comparison true on every such entry and replace the score with puantut.
  if (row_.rules == RootRules::laterLevel && root.mapten == 0) root.levels = row_.level;

  // Only created here; start() sets it running. One tick is one second of play.
  zaman = platform::Timer::create(this, 1000, row_.clock_repeat);
  zaman->onTick([this] { zamanfonk(); });
  wireButtons();
  makeTimers();
  showPart("ply", false);
  showPart("pse", true);
  state_ = S::sceneAwaitingStart;
}

void LevelFrame::wireButtons() {
  using Fn = void (LevelFrame::*)();
  // Pairs a button's path with its handler. Most actions appear twice because there is one button
  // per language, and a path that finds nothing is skipped by the loop below.
  struct Wire {
    const char* path;
    Fn fn;
    platform::PointerKind kind;
  };
  const auto down = platform::PointerKind::Down;
  const Wire wires[] = {
      {"startbtn.basla", &LevelFrame::stb2, down},
      {"startbtn.letsgo", &LevelFrame::lgb2, down},
      {"oyunadonmc.donbtn", &LevelFrame::donstb2, down},
      {"oyunadonmc.returngame", &LevelFrame::retb2, down},
      {"gameover.yeniden", &LevelFrame::gostb2, down},
      {"gameover.playagain", &LevelFrame::patb2, down},
      {"exite.exite", &LevelFrame::edstb2, down},
      {"gameend.gameend", &LevelFrame::getb2, down},
      {"odulbildirmc.evet", &LevelFrame::ob1, down},
      {"odulbildirmc.yes", &LevelFrame::ob2, down},
      {"odulbildirmc.hayir", &LevelFrame::ob3, down},
      {"odulbildirmc.no", &LevelFrame::ob4, down},
      {"pse", &LevelFrame::pse1, down},
      {"ply", &LevelFrame::ply1, down},
      {"pause_btn", &LevelFrame::onClickPause, platform::PointerKind::Click},
      {"play_btn", &LevelFrame::onClickPlay, platform::PointerKind::Click},
      {"levelsonu.devam", &LevelFrame::dev2, down},
      {"levelsonu.contin", &LevelFrame::co2, down},
  };
  // The buttons are children of this clip: their handlers go with it.
  for (const Wire& w : wires)
    if (auto b = find(w.path)) b->on(w.kind, [this, fn = w.fn](const platform::PointerEvent&) { (this->*fn)(); });
  // The second panel's name comes from the row, so its two buttons cannot stand in the fixed table
  // above.
  if (row_.second_panel) {
    std::string second = row_.second_panel;
    if (auto b = find(second + ".devam")) b->on(down, [this](const platform::PointerEvent&) { dev22(); });
    if (auto b = find(second + ".contin")) b->on(down, [this](const platform::PointerEvent&) { co22(); });
  }
  if (auto c = std::dynamic_pointer_cast<CikisPanel>(getChildByName("oyundancikmc")))
    c->onNo = [this] { exitAnsweredNo(); };
}

void LevelFrame::makeRewardedAdvert() {
  platform::AdService* ads = root_.services().ads;
  if (!ads) return;
  // Made during setup() rather than in the constructor because weak_from_this() yields nothing
  // until a shared_ptr owns the clip.
  rewardedVideoAd = ads->create_rewarded(build_settings::ad_rewarded_id);
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  // The advert callbacks can arrive after the scene has been left. They go through this check,
  // which gives null once the clip is freed or disposed. The static cast holds because the weak
  // pointer was taken from this very clip.
  auto alive = [weak]() -> LevelFrame* {
    auto p = weak.lock();
    return p && !p->disposed() ? static_cast<LevelFrame*>(p.get()) : nullptr;
  };
  // Registered once: asking again shows one advert and counts it once.
  rewardedVideoAd->on_loaded = [alive] {
    LevelFrame* l = alive();
    if (!l || !l->advert_wanted_ || !l->rewardedVideoAd->is_loaded()) return;
    // Cleared before showing, so a second load report for the same request does not show the
    // advert again.
    l->advert_wanted_ = false;
    l->reklamac = 1;
    l->rewardedVideoAd->show();
  };
  rewardedVideoAd->on_error = [alive](const platform::AdError& e) {
    if (LevelFrame* l = alive()) {
      l->advert_wanted_ = false;
      l->root_.trace("rewarded advert failed to load: " + std::to_string(e.code));
    }
  };
  rewardedVideoAd->on_shown = [alive] {
    // Counts adverts actually shown, not requested. hit() compares this count with the row's limit
    // to decide whether to offer another.
    if (LevelFrame* l = alive()) l->root_.reklamsay += 1;
  };
  rewardedVideoAd->on_failed_to_show = [alive](const platform::AdError& e) {
    if (LevelFrame* l = alive()) {
      l->reklamac = 0;
      l->root_.trace("rewarded advert failed to show: " + std::to_string(e.code));
    }
  };
  rewardedVideoAd->on_dismissed = [alive] {
    if (LevelFrame* l = alive()) {
      l->showPart("odulbildirmc", false);
      if (auto b = l->root_.child("mesajanamc")) b->visible = false;
      l->reklamac = 0;
    }
  };
  rewardedVideoAd->on_reward = [alive](const platform::AdReward& r) {
    if (LevelFrame* l = alive()) l->rewardHandler(r);
  };
}

platform::TimerPtr LevelFrame::gameTimer(double delay_ms, int repeat, std::function<void()> tick, TimerStart when) {
  auto t = platform::Timer::create(this, delay_ms, repeat);
  t->onTick(std::move(tick));
  // Being in this list is what lets hit, pause, exit and the end walk stop the timer. One created
  // directly with Timer::create would run on through them.
  timers_.push_back({t, when, false});
  return t;
}

void LevelFrame::startGameTimers() {
  for (auto& s : timers_)
    if (s.when == TimerStart::withPlay) s.timer->start();
}

void LevelFrame::stopGameTimers() {
  for (auto& s : timers_) s.timer->stop();
}

void LevelFrame::stopAll() {
  if (zaman) zaman->stop();
  stopGameTimers();
}

void LevelFrame::showCurtain(bool shown) {
  showPart(row_.curtain, shown);
  if (shown) curtainUnderPanels();
}

// The curtain lies right under the panels, whatever lifted it before (a
// pause brings it in front of everything), so a notice's buttons take taps.
void LevelFrame::curtainUnderPanels() {
  auto curtain = getChildByName(row_.curtain);
  if (!curtain) return;
  // One past the last index, so when no panel is found the comparison at the end is false and the
  // curtain stays where it is.
  int lowest = numChildren();
  bool above_curtain = false;
  for (const Placed& p : kParts) {
    std::string inst = part_name(p, row_);
    if (inst == row_.curtain) {
      above_curtain = true;
      continue;
    }
    if (auto o = above_curtain && !inst.empty() ? getChildByName(inst) : nullptr)
      lowest = std::min(lowest, getChildIndex(o.get()));
  }
  // Moves the curtain only downwards. With the curtain at index 9 and the lowest panel at 3, it
  // goes to 3; a curtain already beneath the panels is left alone.
  if (getChildIndex(curtain.get()) > lowest) setChildIndex(curtain.get(), lowest);
}

void LevelFrame::playEffect(const char* sound) {
  auto* sounds = root_.services().sounds;
  if (seskis == 0 && sounds) sounds->play(sound);
}

void LevelFrame::addPoints(double points) {
  root_.puan += points;
  // Kept apart from the total so that exitPressed() can take the attempt's points back on the
  // first level.
  root_.puanic += points;
}

void LevelFrame::writeHud() {
  auto& root = root_;
  setText("pano.can_txt", platform::num_to_text(root.can));
  setText("pano.puan_txt", platform::num_to_text(root.puan));
}

void LevelFrame::writeClock(bool plain) {
  setText("pano.dakika_txt", plain ? platform::num_to_text(dakika) : two_digits(dakika));
  setText("pano.saniye_txt", plain ? platform::num_to_text(saniye) : two_digits(saniye));
}

void LevelFrame::exitButtonByLanguage() {
  bool eng = english();
  showPart("exite", !eng);
  showPart("gameend", eng);
}

void LevelFrame::hideExitButtons() {
  showPart("exite", false);
  showPart("gameend", false);
}

// ---- start ----

void LevelFrame::start() {
  if (state_ != S::sceneAwaitingStart) return;
  auto& root = root_;
  root.interad += 1;
  showPart("startbtn", false);
  showCurtain(false);
  actorsAtStart();
  if (row_.rules == RootRules::firstLevel) {
    if (root.mapten == 0) root.levels = 1;
    root.puan = 0;
    root.puanic = 0;
  } else {
    // Starting afresh makes the advert offer available again, since hit() tests this count against
    // the limit.
    root.reklamsay = 0;
    if (root.mapten == 0) root.levels = row_.level;
    if (root.mapten == 1 && root.levels > row_.level) {
      root.puan = 0;
      root.can = 4;
    }
    if (root.can == 0) root.can = 4;
  }
  dakika = saniye = ekzaman = 0;
  writeHud();
  hideExitButtons();
  // Must be a state that clockRunsIn() accepts, or the first tick of the clock started next would
  // stop it again.
  state_ = stateAtStart();
  zaman->start();
  startGameTimers();
  // Clears presses left from before. With ziplama still at 1, the first press of the new attempt
  // would count as the second and give the higher jump.
  if (row_.jump_fields) root.ziplanmis = root.ziplama = 0;
  if (root.fonseskis == 0) {
    root.fonseskis = 1;
    root.oyunmuzkis = 0;
    root.fonchannel.stop();
  }
}

// ---- clock and time limit ----

void LevelFrame::zamanfonk() {
  // The clock stops itself when it finds the scene in a state where time should stand still, even
  // if the step that led there left it running.
  if (!clockRunsIn(state_)) {
    zaman->stop();
    return;
  }
  // The minute turns one tick after 60 is shown: 0:60 is followed by 1:01, because the seconds are
  // reset and then raised in the same tick. No second is lost, as tick 61 reads 1:01.
  if (saniye == 60) {
    saniye = 0;
    dakika += 1;
    setText("pano.saniye_txt", "00");
  }
  saniye += 1;
  if (clock_counts_ekzaman) ekzaman += 1;
  writeClock(false);
  // The minutes change only at a turnover, so a limit of 3 is met on tick 181, when the clock
  // reads 3:01. No life is taken for it.
  if (dakika < row_.limit_minutes) return;
  // The time limit: back to the start panel, no message.
  stopGameTimers();
  showPart("startbtn", true);
  writeClock(true);
  if (row_.limit_clears_lumofirst) root_.lumofirst = 0;
  exitButtonByLanguage();
  zaman->stop();
  actorsAtTimeLimit();
  state_ = S::sceneAwaitingStart;
}

// ---- hit and notice ----

bool LevelFrame::hit(double offer_below) {
  // Two obstacles touching the fairy in one tick cost a single life: the first call changes the
  // state right below and the second returns false here.
  if (state_ != S::sceneRunning) return false;
  auto& root = root_;
  state_ = S::sceneLifeLost;
  showCurtain(true);
  stopGameTimers();
  actorsAtHit();
  if (root.can > 0) root.can -= 1;
  writeHud();
  playEffect("dusmeses");
  zaman->stop();
  double limit = offer_below < 0 ? row_.offer_below : offer_below;
  // Tested after the life was taken, so the offer appears on the hit that brings the lives from 3
  // to 2 and on no other count.
  if (root.reklamsay < limit && root.can == 2) showPart("odulbildirmc", true);
  // Otherwise the scene stays in sceneLifeLost until the level's falling clip ends and calls
  // notice().
  if (row_.hit_notice == HitNotice::atOnce) notice();
  return true;
}

void LevelFrame::notice() {
  // The call may come from the level's own clip or through the root's hook; whichever is first
  // changes the state and a repeat does nothing.
  if (state_ != S::sceneLifeLost) return;
  showNotice();
  state_ = root_.can == 0 ? S::sceneGameOver : S::sceneContinuePrompt;
}

// The exit button by language and level 1's big-stone hint once per arming,
// then the game-over panel with the HUD blanked, or the continue panel with
// the lives left.
void LevelFrame::showNotice() {
  const NoticeRow& n = notice_row(row_.level);
  exitButtonByLanguage();
  if (n.big_stone_hint && root_.tmsj == 0) {
    root_.tmsj = 1;
    showPart("tasmesaj", true);
  }
  if (root_.can == 0) {
    showPart("gameover", true);
    showPart("oyunadonmc", false);
    // Lives and score return through writeHud() in restart() or after a reward, the time with the
    // next tick of the clock.
    for (const char* f : {"pano.saniye_txt", "pano.dakika_txt", "pano.can_txt", "pano.puan_txt"}) setText(f, "");
  } else {
    showPart("oyunadonmc", true);
    setText("oyunadonmc.mesaj_txt", notice_text(row_.level, english(), root_.can));
  }
}

// ---- continue ----

void LevelFrame::resumeAfterHit() {
  if (state_ != S::sceneContinuePrompt) return;
  auto& root = root_;
  showPart("oyunadonmc", false);
  root.interad += 1;
  showCurtain(false);
  // The actors are put in place before the timers start, so the first game tick already finds the
  // hazards moved and does not meet the old collision.
  actorsAtContinue();
  state_ = S::sceneRunning;
  zaman->start();  // from where it stood
  startGameTimers();
  root.lumofirst = 0;
  hideExitButtons();
  if (row_.jump_fields) root.ziplanmis = root.ziplama = 0;
}

// ---- game over and restart ----

void LevelFrame::restart() {
  if (state_ != S::sceneGameOver) return;
  auto& root = root_;
  // True when a level below the furthest one reached is played again from the map; such a replay
  // does not build on the stored score.
  bool replay_of_passed = root.mapten == 1 && root.levels > row_.level;
  // Only the root's values are reset on this road. The rest comes from the scene change, where
  // setup() builds the level anew, so nothing of this clip is touched after gotoScene().
  if (row_.restart == Restart::viaScene) {
    root.interad = 0;
    if (row_.jump_fields) root.ziplanmis = root.ziplama = 0;
    if (root.levels == root.leveltut) root.puan = root.puantut;
    // Comes after the puantut line on purpose: when both conditions hold, the replay's zero wins.
    if (replay_of_passed) root.puan = 0;
    root.reklamsay = 0;
    auto keep = shared_from_this();  // this clip is discarded on the way
    root.gotoScene(row_.restart_scene);
    return;
  }
  showPart("gameover", false);
  showCurtain(false);
  root.reklamsay = 0;
  root.interad = 0;
  if (row_.rules == RootRules::firstLevel) {
    root.can = 4;
    root.puan = 0;
    root.puanic = 0;
  } else {
    if (root.levels == root.leveltut) root.puan = root.puantut;
    if (replay_of_passed) root.puan = 0;
    if (root.can == 0) root.can = 4;
  }
  // Restarting in place keeps this clip and its panels, so the level has to put its actors back
  // itself in this hook.
  actorsAtRestart();
  dakika = saniye = ekzaman = 0;
  state_ = S::sceneRunning;
  zaman->start();
  startGameTimers();
  writeHud();
  hideExitButtons();
  if (row_.jump_fields) root.ziplanmis = root.ziplama = 0;
}

// ---- exit ----

void LevelFrame::exitPressed(const char* button) {
  // Leaving is possible only while the scene is halted; during play, pause, fall or end walk the
  // press is ignored.
  if (state_ != S::sceneAwaitingStart && state_ != S::sceneContinuePrompt && state_ != S::sceneGameOver &&
      state_ != S::sceneEndPanels)
    return;
  auto& root = root_;
  if (row_.jump_fields) root.ziplanmis = root.ziplama = 0;
  if (row_.rules == RootRules::firstLevel) {
    if (root.fonseskis == 0) {
      root.fonseskis = 1;
      root.fonchannel.stop();
    }
    root.oyunmuzkis = 0;
  } else if (root.fonseskis == 0) {
    root.oyunmuzkis = 1;  // the music plays on
  }
  showPart("oyundancikmc", true);
  showPart(button, false);
  // Taken before the score rules below so that the answer no can undo them. With puan 120 and
  // puanic 50 on level 1, the exit leaves 70 and a no brings back 120.
  puan_at_exit_ = root.puan;
  if (row_.rules == RootRules::firstLevel) {
    if (root.levels == 1) root.puan -= root.puanic;
  } else {
    if (root.levels == root.leveltut) root.puan = root.puantut;
    if (row_.replay_zeroes_on_exit && root.mapten == 1 && root.levels > row_.level) root.puan = 0;
  }
  if (row_.exit_stops_timers) {
    stopAll();
    showCurtain(false);
  }
  actorsAtExit();
  // Remembered for exitAnsweredNo(), since the prompt can open over four different states.
  before_exit_ = state_;
  state_ = S::sceneExitPrompt;
}

// The level stays as it was when the exit was pressed, its score included.
void LevelFrame::exitAnsweredNo() {
  if (state_ != S::sceneExitPrompt) return;
  root_.puan = puan_at_exit_;
  state_ = before_exit_;
}

// ---- offer and rewarded advert ----

void LevelFrame::offerYes() {
  if (state_ == S::sceneExitPrompt) return;
  auto off = getChildByName("odulbildirmc");
  // A press counts only while the offer is on screen, so no advert is requested without one.
  if (!off || !off->visible) return;
  auto& root = root_;
  root.bannerStatic("mesajanamc", english() ? row_.loading_eng : "REKLAM YÜKLENİYOR!!!!");
  reklamyukle();
}

void LevelFrame::offerNo() {
  if (state_ == S::sceneExitPrompt) return;
  showPart("odulbildirmc", false);
}

void LevelFrame::reklamyukle() {
  if (!rewardedVideoAd) return;
  // Set before load(), so the loaded callback finds the request even if the advert is ready at
  // once. Without it, on_loaded ignores the report.
  advert_wanted_ = true;
  rewardedVideoAd->load(platform::AdRequest{});
}

void LevelFrame::rewardText() {
  auto& root = root_;
  std::string n = platform::num_to_text(root.can);
  std::string text;
  if (!english()) text = "KAZANDIĞINIZ CANINIZLA BİRLİKTE \n" + n + " TANE CANINIZ KALDI!!!";
  else if (root.can > 1) text = "YOUR LIVES WITH YOUR WIN JUST \n" + n + " LIVES !!";
  else text = "YOUR LIVE WITH YOUR WIN JUST \n" + n + " LIVE !!";
  setText("oyunadonmc.mesaj_txt", text);
}

void LevelFrame::rewardHandler(const platform::AdReward& reward) {
  // Rewards of another type are ignored and change neither lives nor panels.
  if (reward.type != "Reward") return;
  auto& root = root_;
  if (row_.rules == RootRules::firstLevel) reklamac = 0;
  root.can += reward.amount;
  setText("pano.can_txt", platform::num_to_text(root.can));
  root.gotoScene(row_.scene);  // the scene shown: nothing changes
  // The continue panel carries the reward only where it leads on: after a
  // hit, or after a game over that the reward undoes.
  if (state_ == S::sceneGameOver && root.can > 0) {
    // A reward of 1 at zero lives gives 1, so the game over turns into a continue and the player
    // resumes the attempt with clock and score intact.
    showPart("gameover", false);
    writeHud();
    state_ = S::sceneContinuePrompt;
  }
  // During the fall the state is left alone: notice() still has to follow and move the scene on,
  // and it then writes its own text into the same panel.
  if (state_ == S::sceneLifeLost || state_ == S::sceneContinuePrompt) {
    showPart("oyunadonmc", true);
    rewardText();
  }
}

// ---- pause and effects ----

void LevelFrame::pse1() {
  if (state_ != S::sceneRunning) return;
  showPart("ply", true);
  showPart("pse", false);
  zaman->stop();
  for (auto& s : timers_) {
    // Has to be read before the stop on the next line, since afterwards no timer would count as
    // running.
    s.stopped_by_pause = s.timer->running();
    s.timer->stop();
  }
  showCurtain(true);
  actorsAtPause(true);
  state_ = S::scenePaused;
}

void LevelFrame::ply1() {
  if (state_ != S::scenePaused) return;
  showPart("ply", false);
  showPart("pse", true);
  state_ = S::sceneRunning;
  zaman->start();
  for (auto& s : timers_) {
    // Restarts only what the pause stopped. A byLevel timer that was idle, such as one waiting for
    // its moment in the level, stays idle.
    if (s.stopped_by_pause) s.timer->start();
    s.stopped_by_pause = false;
  }
  showCurtain(false);
  actorsAtPause(false);
}

// Does not pause the game: it silences the effects. The sound now playing is cut, and seskis keeps
// playEffect() quiet until onClickPlay(). It works in any state.
void LevelFrame::onClickPause() {
  showPart("play_btn", true);
  showPart("pause_btn", false);
  root_.myChannel.stop();
  seskis = 1;
}

void LevelFrame::onClickPlay() {
  showPart("pause_btn", true);
  showPart("play_btn", false);
  seskis = 0;
}

// ---- level end ----

void LevelFrame::sonyurume() {
  if (state_ != S::sceneRunning) return;
  auto& root = root_;
  state_ = S::sceneEndWalk;
  stopAll();
  if (row_.end_writes_clock) writeClock(true);
  if (row_.rules == RootRules::firstLevel) {
    if (root.levels <= 1) root.levels = 2;
  } else if (root.mapten == 0 || (root.mapten == 1 && root.levels == row_.level)) {
    // Progress moves on only from the furthest level. With mapten 1 and levels 6, finishing level
    // 3 again leaves 6 instead of falling back to 4.
    root.levels = row_.level + 1;
  }
  walk_leg_ = 0;
  platform::Stage* st = stage();
  // The walk is driven by the stage's frame event, so without a stage it is skipped and the end
  // panels come straight away.
  if (!st) return endWalkDone();
  st->addEnterFrame(this, "engl", [this] { walkFrame(); });
}

void LevelFrame::walkFrame() {
  // The handler removes itself once the scene has left the walk by another road, so no walker
  // moves in a later state.
  if (state_ != S::sceneEndWalk) {
    if (auto* st = stage()) st->removeEnterFrame(this, "engl");
    return;
  }
  actorsAtWalkFrame();
  // Repeated every frame in case the hook above or the level has started a timer since; nothing
  // may tick during the walk.
  stopAll();
  // A leg that ends hands over to the next within the same frame.
  while (walk_leg_ < 2 && row_.walk[walk_leg_].clip) {
    // A row holds at most two legs, and a leg without a clip name ends the list early.
    const WalkLeg& leg = row_.walk[walk_leg_];
    auto walker = getChildByName(leg.clip);
    bool done = !walker;  // a level without its walker ends the walk at once
    if (walker) {
      walker->visible = true;
      bringToFront(walker.get());
      walker->x += leg.dx;
      walker->y += leg.dy;
      // A leg runs along one axis as far as its end is concerned: any dy makes the vertical
      // position decide, otherwise the horizontal one does.
      double& pos = leg.dy != 0 ? walker->y : walker->x;
      double step = leg.dy != 0 ? leg.dy : leg.dx;
      // With dx 5 and until 600, a walker at 596 moves to 601, which ends the leg, and is then set
      // to `rest` to remove the overshoot. Rightward or downward it must pass the mark; the other
      // way, reaching it is enough.
      done = step > 0 ? pos > leg.until : pos <= leg.until;
      if (done) pos = leg.rest;
    }
    if (!done) return;
    // Called before the index rises, so the hook receives the leg just finished, counted from 0.
    actorsAtWalkLeg(walk_leg_);
    ++walk_leg_;
  }
  endWalkDone();
}

void LevelFrame::endWalkDone() {
  if (auto* st = stage()) st->removeEnterFrame(this, "engl");
  // The hook for a finished leg may have set another state, as a level with an ending of its own
  // can. The end panels then stay away.
  if (state_ != S::sceneEndWalk) return;
  state_ = S::sceneEndPanels;
  showPart("puanhesap", true);
  // The tally is worked out before the end panel is shown over it.
  if (Tally* t = tally()) t->puanhesapf();
  showPart("levelsonu", true);
  if (row_.end_exit_by_language) exitButtonByLanguage();
  else hideExitButtons();
}

void LevelFrame::firstEndPanelDone() {
  if (state_ != S::sceneEndPanels) return;
  // The state stays sceneEndPanels while the second panel is up, so the scene changes only when
  // that panel's button calls secondEndPanelDone().
  if (row_.second_panel) {
    showPart(row_.second_panel, true);
    return;
  }
  auto& root = root_;
  root.mapac = 1;
  auto keep = shared_from_this();  // this clip is discarded on the way
  root.gotoScene(row_.next_scene);
}

void LevelFrame::secondEndPanelDone() {
  if (state_ != S::sceneEndPanels || !row_.second_panel) return;
  auto second = getChildByName(row_.second_panel);
  // Without this check, a call made before the first panel was answered would skip straight to the
  // next scene.
  if (!second || !second->visible) return;
  auto keep = shared_from_this();  // this clip is discarded on the way
  root_.gotoScene(row_.next_scene);
}

}  // namespace levels
