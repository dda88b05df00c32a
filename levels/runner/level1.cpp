#include "levels/runner/level1.h"

#include <iterator>
#include <limits>
#include <string>

#include "levels/frame/double_jump.h"
#include "platform/find.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels::runner {
namespace {

using S = SceneState;

constexpr ShieldRules kShield{.end_tick = 400, .warning_tick = 250, .countdown = 16};
constexpr const char* kBigStones[] = {"en2", "en4", "en5", "en8"};
constexpr const char* kStoneNames[] = {"en1", "en2", "en3", "en4", "en5", "en6", "en7", "en8", "en9", "en10"};
static_assert(std::size(kStoneNames) == Level1::kStones);
constexpr DoubleJump kJump{.first_y = 295, .second_y = 230, .jump_frame = RunnerFairy::kJump};

// The scenery, far to near, with the period after which each drawing repeats.
struct Layer {
  const char* name;
  double period;
};
constexpr Layer kLayers[] = {{"mordagmc", 800}, {"yesilmc", 800}, {"aacmc", 1200}, {"yolmc", 800}};

constexpr double kRowStart = 800;
constexpr double kStoneRowEnd = -6000;  // the stone row starts again from kRowStart
constexpr double kParked = -8000;
constexpr double kCrowWaits = 850, kCrowAtEnd = 890;
constexpr double kSlowRate = 53;  // fewer main ticks than this in a second: a slow device
constexpr double kBackStep = 25;

const levels::LevelRow& row1() { return *levels::level_row(1); }

}  // namespace

Level1::Level1(shell::Anasahne& root) : LevelFrame(root, row1()), shield(kShield) {}

platform::MovieClip* Level1::fairy() const { return dynamic_cast<platform::MovieClip*>(part("lumo").get()); }

// ---- entry ----

void Level1::layout() {
  worldToStart();
  if (auto crow = part("kargamc")) crow->x = kCrowWaits;
  lumoson_ = part("lumoson");
  if (lumoson_) {
    lumoson_->visible = false;  // shown by the end walk
    bringToFront(lumoson_.get());
  }
  if (auto* f = fairy()) platform::setVisible(*f, "haremc", false);
  showControls(*this, true);
  ss = 0;
  shield.reset();
  yavaslik = 0;
  yesilnumber = 0.5;
  mornumber = 0.2;
  strnumber = 5.9;
  tasnumber = 6.5;
  for (const char* hidden : {"kgos", "pauselumo", "enter_txt", "tasmesaj"}) showPart(hidden, false);
  // The hint shows together with the life-lost panels, so it lies above
  // them; only the exit confirmation covers it.
  auto hint = part("tasmesaj");
  auto confirm = part("oyundancikmc");
  if (hint && confirm && getChildIndex(hint.get()) < getChildIndex(confirm.get()))
    setChildIndex(hint.get(), getChildIndex(confirm.get()) - 1);  // the index once the hint is taken out
  wireControls();
}

void Level1::wireControls() {
  using platform::PointerKind;
  if (auto ileri = part("ileri")) wireForward(*ileri, [this] { b2i(); });
  if (auto geri = part("geri")) geri->on(PointerKind::Down, [this](const platform::PointerEvent&) { b2i3(); });
  if (auto zipla = part("zipla")) zipla->on(PointerKind::Down, [this](const platform::PointerEvent&) { b2(); });
}

void Level1::makeTimers() {
  if (auto* sounds = root_.services().sounds) {
    topses = sounds->sound("toplamases");
    karses = sounds->sound("kargases");
  }
  enterfonk = gameTimer(25, 0, [this] { zamanfonkd(); });
  koruma1 = gameTimer(
      25, 0, [this] { korumaf(); }, TimerStart::byLevel);
}

// ---- the frame's steps ----

void Level1::worldToStart() {
  for (const Layer& l : kLayers)
    if (auto o = part(l.name)) o->x = 0;
  for (const char* r : {"starmc", "taslardizimc"})
    if (auto o = part(r)) o->x = kRowStart;
}

void Level1::resetRate() {
  entersaytas2 = 0;
  yavaslik = 0;
  anlik = 0;
  ekzaman_seen_ = -1;
}

void Level1::actorsAtStart() {
  if (auto* f = fairy()) platform::setVisible(*f, "haremc", false);
  if (auto crow = part("kargamc")) crow->x = kCrowWaits;
  worldToStart();
  if (lumoson_) {
    lumoson_->x = RunnerFairy::kHomeX;
    lumoson_->y = RunnerFairy::kHomeY;
    if (lumoson_->parent() == this) removeChild(lumoson_.get());
  }
  tasdur = 0;
  shield.resetSubCounts();
  resetRate();
  // The fairy stays where it is, walking or standing, until forward is used.
}

void Level1::actorsAtContinue() {
  if (auto stones = part("taslardizimc")) stones->x = kRowStart;
  if (auto crow = part("kargamc")) crow->x = kCrowWaits;
  writeHud();
  if (lumoson_) {
    lumoson_->x = RunnerFairy::kHomeX;
    lumoson_->y = RunnerFairy::kHomeY;
  }
  tasdur = 0;
  resetRate();
}

void Level1::actorsAtRestart() {
  worldToStart();
  if (auto crow = part("kargamc")) crow->x = kCrowWaits;
  if (auto stars = part("starmc")) {
    for (int n = 1; n <= kStars; ++n)
      if (auto s = stars->getChildByName("yl" + std::to_string(n))) s->visible = true;
    platform::setVisible(*stars, "pulsmc", true);
  }
  tasdur = 0;
  shield.resetSubCounts();
  resetRate();
}

void Level1::actorsAtHit() {
  if (auto deco = std::dynamic_pointer_cast<platform::MovieClip>(part("stars"))) deco->stop();
  tasdur = 1;
  if (auto stones = part("taslardizimc")) stones->x = kParked;
  if (auto* f = fairy()) {
    f->x = RunnerFairy::kHomeX;
    f->y = RunnerFairy::kHomeY;
    f->gotoAndPlay(RunnerFairy::kFall);
  }
  hareket = 0;
  ilerinbr = 0;
}

void Level1::actorsAtPause(bool paused) {
  auto* f = fairy();
  auto still = part("pauselumo");
  if (paused) {
    if (auto deco = std::dynamic_pointer_cast<platform::MovieClip>(part("stars"))) deco->stop();
    if (still && f) {
      still->x = f->x;
      still->y = f->y;
    }
  }
  if (f) f->visible = !paused;
  if (still) still->visible = paused;
}

// The time limit ends a running shield too: its timer is stopped with the
// others, and a shield left on would keep the fairy safe for the rest of the visit.
void Level1::actorsAtTimeLimit() { endShield(); }

void Level1::endShield() {
  if (auto* f = fairy()) platform::setVisible(*f, "haremc", false);
  showPart("kgos", false);
  if (koruma1) koruma1->stop();
  if (ss == 1) ss = 0;
  shield.reset();
}

void Level1::actorsAtWalkFrame() {
  hareket = 0;
  if (auto crow = part("kargamc")) crow->x = kCrowAtEnd;
  if (auto stones = part("taslardizimc")) stones->x = kParked;
  if (auto* f = fairy()) f->visible = false;
  showControls(*this, false);
  showPart("kgos", false);
  // The start took the walker off the scene; it walks out from where the
  // start or the last continue put it.
  if (lumoson_ && lumoson_->parent() != this) addChild(lumoson_);
}

// ---- controls ----

void Level1::b2i() {
  if (state() != S::sceneRunning) return;
  ilerinbr = 1;
  hareket = 1;
  tasdur = 1;
  if (auto* f = fairy()) {
    f->x = RunnerFairy::kHomeX;
    f->y = RunnerFairy::kHomeY;
    f->gotoAndPlay(RunnerFairy::kWalk);
  }
}

void Level1::b2i3() {
  if (state() != S::sceneRunning) return;
  auto& root = root_;
  ilerinbr = 0;
  hareket = 0;  // the stones keep coming
  auto* f = fairy();
  if (!f) return;
  if (root.lumodur == 0) {
    f->gotoAndPlay(RunnerFairy::kBack);
    f->x -= kBackStep;
  }
  root.ziplama = 0;
  f->y = RunnerFairy::kHomeY;
  if (f->x <= 40 || root.lumodur == 1) f->gotoAndStop(RunnerFairy::kIdle);
}

void Level1::b2() {
  if (state() != S::sceneRunning) return;
  count_jump_press(root_);
  playEffect("ziplamases");
  auto* f = fairy();
  if (!f) return;
  if (f->x >= 770 || f->x <= 30) f->x = RunnerFairy::kHomeX;
  double_jump(root_, *f, kJump);
}

// ---- the main game tick ----

// `anlik` follows the clock: the seconds it counted since the attempt's
// start, continue or restart, as this tick sees them.
void Level1::countClockSeconds() {
  if (ekzaman_seen_ >= 0 && ekzaman != ekzaman_seen_) anlik += ekzaman - ekzaman_seen_;
  ekzaman_seen_ = ekzaman;
}

void Level1::zamanfonkd() {
  if (state() != S::sceneRunning) return;
  auto& root = root_;

  entersaytas2 += 1;
  countClockSeconds();
  if (anlik == 1) {
    yavaslik = entersaytas2;
    setText("enter_txt", platform::num_to_text(yavaslik));
  }
  if (root.testMode()) ss = 2;

  auto starRow = part("starmc");
  if (hareket == 1) {
    const double steps[] = {mornumber, yesilnumber, 1, 2};  // in the order of kLayers
    for (size_t i = 0; i < std::size(kLayers); ++i) scrollLayer(part(kLayers[i].name).get(), steps[i]);
    scrollLayer(starRow.get(), strnumber);
  }
  for (const Layer& l : kLayers) wrapLayer(part(l.name).get(), l.period);

  if (starRow && starRow->x <= kGoal) {
    starRow->x = kGoal;
    enterfonk->stop();
    showControls(*this, false);
    sonyurume();
    return;  // nothing more in the tick that reaches the goal
  }

  auto stones = part("taslardizimc");
  if (stones && tasdur == 1) {
    const RateStep bands[] = {{.min_rate = kSlowRate, .walking = tasnumber, .standing = 6},
                              {.min_rate = -std::numeric_limits<double>::infinity(), .walking = 10, .standing = 8}};
    stones->x -= stepForRate(bands, yavaslik, hareket == 1);
    if (stones->x <= kStoneRowEnd) stones->x = kRowStart;
  }
  // The crow caws as it comes into view.
  if (stones) {
    if (stones->x >= -3630 && stones->x <= -3600 && seskis == 0) root.myChannel = karses.play();
    if (stones->x < -3700) root.myChannel.stop();
  }
  writeHud();

  auto* f = fairy();
  if (!f || !starRow) return;
  int taken = collectStars(*starRow, "yl", kStars, *f);
  for (int i = 0; i < taken; ++i) {
    addPoints(5);
    playEffect("toplamases");
  }
  auto pickup = starRow->getChildByName("pulsmc");
  auto pickupBox = pickup ? pickup->find("pulskutu") : nullptr;
  if (pickup && pickup->visible && pickupBox && pickupBox->hitTestObject(*f)) {
    ss = 1;
    koruma1->start();
    playEffect("toplamases");
    pickup->visible = false;
  }

  if (ss != 0) return;
  auto lumok = f->find("lumok");
  if (!lumok) return;
  bool struck = false;
  {
    platform::Graphics::Query one_look;               // the stones' shared art is checked once for them all
    const platform::Rect box = lumok->stageBounds();  // nothing below moves it
    for (const char* big : kBigStones)
      if (touchesBox(stones.get(), big, box)) root.tmsj = 0;  // the hint shows with the notice
    struck = touchesBox(stones.get(), "kargamc.kargakutu", box);
    for (int n = 1; n <= kStones && !struck; ++n) struck = touchesBox(stones.get(), kStoneNames[n - 1], box);
  }
  if (struck) hit();  // one life in a tick at most
}

void Level1::korumaf() {
  if (!shield.tick(fairy(), *this)) return;
  ss = 0;
  koruma1->stop();
}

}  // namespace levels::runner
