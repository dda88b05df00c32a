#include "levels/runner/level2.h"

#include <iterator>
#include <limits>
#include <string>

#include "levels/frame/double_jump.h"
#include "levels/frame/random_range.h"
#include "platform/find.h"
#include "platform/graphics.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels::runner {
namespace {

using S = SceneState;

constexpr ShieldRules kShield{.end_tick = 600, .warning_tick = 400, .countdown = 24};
constexpr double kLowest = -std::numeric_limits<double>::infinity();

// Steps per tick by the measured rate: fewer ticks delivered, larger steps.
constexpr RateStep kWorldSteps[] = {{.min_rate = 70, .walking = 5, .standing = 5},
                                    {.min_rate = 36, .walking = 6, .standing = 6},
                                    {.min_rate = kLowest, .walking = 7, .standing = 7}};
constexpr RateStep kStoneSteps[] = {{.min_rate = 58, .walking = 6, .standing = 4},
                                    {.min_rate = 31, .walking = 8, .standing = 6},
                                    {.min_rate = kLowest, .walking = 11, .standing = 8}};

constexpr double kStarsAtGoal = -10000;
constexpr double kTerrainEnd = -11000;
constexpr double kStoneRowStart = 800, kStoneRowEnd = -6700, kParked = -8000;
constexpr double kRoadPeriod = 800, kRoadStep = 2;
constexpr const char* kStonePaths[] = {"tas.en1", "tas.en2", "tas.en3", "tas.en4", "tas.en5",
                                       "tas.en6", "tas.en7", "tas.en8", "tas.en9", "tas.en10"};
static_assert(std::size(kStonePaths) == Level2::kStones);
constexpr double kCrowWaits = 850, kCrowGone = -50, kCrowStep = 12, kCrowAtEnd = 890;
constexpr double kCrowLaunch = 311, kCrowLaunch2 = 411;
constexpr int kCrowDraw = 330, kCrowDraw2 = 430;
constexpr double kJump = -11, kJumpHigher = -15;
constexpr double kLeftmost = 40;

const levels::LevelRow& row2() { return *levels::level_row(2); }

}  // namespace

Level2::Level2(shell::Anasahne& root) : LevelFrame(root, row2()), shield(kShield) { clock_counts_ekzaman = false; }

// ---- entry ----

void Level2::layout() {
  shield.reset();
  lumoy = lumox = 0;
  gravity = 1;
  lumo_ = std::dynamic_pointer_cast<platform::MovieClip>(part("basamak.lumoic"));
  if (lumo_) {
    platform::setVisible(*lumo_, "haremc", false);
    lumo_->gotoAndStop(RunnerFairy::kIdle);
  }
  for (const char* hidden : {"sayv", "kgos", "lumoson"}) showPart(hidden, false);
  if (auto ileri = part("ileri")) wireForward(*ileri, [this] { b2i(); });
  using platform::PointerKind;
  if (auto geri = part("geri")) geri->on(PointerKind::Down, [this](const platform::PointerEvent&) { b2i3(); });
  if (auto zipla = part("zipla")) zipla->on(PointerKind::Down, [this](const platform::PointerEvent&) { b2(); });
}

void Level2::makeTimers() {
  if (auto* sounds = root_.services().sounds) karses = sounds->sound("kargases");
  // Only the forward button (and resume) sets them going.
  enterfonk = gameTimer(
      20, 0, [this] { zamanfonkd(); }, TimerStart::byLevel);
  enterfonk2 = gameTimer(
      20, 0, [this] { zamanfonkd2(); }, TimerStart::byLevel);
  enterfonktas = gameTimer(
      25, 0, [this] { zamanfonkdt(); }, TimerStart::byLevel);
  // Neither pause nor a hit stops these two, so they are not game timers.
  koruma = platform::Timer::create(this, 25, 0);
  koruma->onTick([this] { korumaf(); });
  zaman2 = platform::Timer::create(this, 1000, 7200);
  zaman2->onTick([this] { zamanfonk2(); });
}

// ---- the frame's steps ----

// Hazards and the world container back where an attempt finds them; the star
// row and the terrain keep the distance already covered.
void Level2::actorsBack() {
  for (const char* crow : {"karga1", "karga2"})
    if (auto c = part(crow)) c->x = kCrowWaits;
  if (auto o = part("basamak")) o->x = 0;
  if (auto o = part("tas")) o->x = kStoneRowStart;
  if (auto o = part("yolmc")) o->x = 0;
  if (lumo_) platform::setVisible(*lumo_, "haremc", false);
  yavaslik = 0;
  kargaveri = kargaveri2 = 0;
  enterhafiza = enterhafiza2 = entersay = 0;
}

void Level2::actorsAtStart() {
  actorsBack();
  temelenter();
  shield.resetSubCounts();
}

void Level2::actorsAtContinue() {
  actorsBack();
  ekzaman = 0;
}

void Level2::actorsAtHit() {
  if (lumo_) lumo_->gotoAndPlay(RunnerFairy::kFall);
  ilerinbr = 0;
}

void Level2::actorsAtPause(bool paused) {
  if (!lumo_) return;
  if (paused) {
    lumo_->gotoAndStop(RunnerFairy::kIdle);
    return;
  }
  // Resume sets the world going again even after back.
  enterfonk->start();
  enterfonk2->start();
  enterfonktas->start();
  lumo_->gotoAndPlay(RunnerFairy::kWalk);
}

void Level2::stopWorld() {
  enterfonk->stop();
  enterfonk2->stop();
  enterfonktas->stop();
}

void Level2::actorsAtWalkFrame() {
  showControls(*this, false);
  stopWorld();
  // The hazards out of view: the fairy walks out through nothing.
  if (auto stones = part("tas")) stones->x = kParked;
  for (const char* crow : {"karga1", "karga2"})
    if (auto c = part(crow)) c->x = kCrowAtEnd;
  if (lumo_) lumo_->visible = false;  // the walker takes its place
  showPart("kgos", false);
}

// ---- controls ----

void Level2::b2i() {
  if (state() != S::sceneRunning) return;
  ilerinbr = 1;
  yavaslik = 0;
  zaman2->start();
  enterfonktas->start();
  enterfonk->start();
  enterfonk2->start();
  if (lumo_) lumo_->gotoAndPlay(RunnerFairy::kWalk);
}

void Level2::b2i3() {
  if (state() != S::sceneRunning) return;
  ilerinbr = 0;
  if (lumo_) lumo_->gotoAndStop(RunnerFairy::kIdle);
  enterfonk->stop();
  enterfonk2->stop();
  yavaslik = 1;
}

void Level2::b2() {
  if (state() != S::sceneRunning) return;
  count_jump_press(root_);
  playEffect("ziplamases");
  zipkont();
}

// A press counts in the air too: the speed is set again whatever the height.
void Level2::zipkont() {
  auto& root = root_;
  if (root.ziplama == 1) lumoy = kJump;
  if (root.ziplama == 2) lumoy = kJumpHigher;
  if (lumo_) lumo_->gotoAndPlay(RunnerFairy::kJump);
}

// ---- physics ----

void Level2::temelenter() {
  if (auto* st = stage()) st->addEnterFrame(this, "temel", [this] { physicsStep(); });
}

void Level2::physicsStep() {
  auto world = part("basamak");
  auto ground = world ? world->getChildByName("taban") : nullptr;
  if (!lumo_ || !world || !ground) return;
  lumo_->x += lumox;
  lumo_->y += lumoy;
  lumoy += gravity;
  // The probe point in the scene, just ahead of the fairy's feet.
  platform::Point probe{lumo_->x + world->x + downarr[2], lumo_->y + world->y - kProbeAbove};
  platform::Point at = localToGlobal(probe);
  auto& root = root_;
  // The ground's outline is bounded, so this ends; the bound guards a drawing
  // that is not. Only the fairy moves while it is lifted, so the ground's art
  // is read as one query.
  platform::Graphics::Query same_ground;
  for (int lift = 0; lift < 1000 && ground->hitTestPoint(at.x, at.y, true); ++lift) {
    if (root.ziplama >= 2) root.ziplama = 0;
    at.y -= 1;
    lumo_->y -= 1;
    lumoy = 0;
  }
  if (lumo_->x <= kLeftmost) {
    lumo_->x = kLeftmost;
    lumo_->gotoAndStop(RunnerFairy::kIdle);
  }
}

// ---- the world tick ----

void Level2::zamanfonkd() {
  if (state() != S::sceneRunning) return;
  auto world = part("basamak");
  auto stars = world ? world->getChildByName("l2star") : nullptr;
  auto ground = world ? world->getChildByName("taban") : nullptr;
  if (stars && lumo_) {
    int taken = collectStars(*stars, "y", kStars, *lumo_);
    for (int i = 0; i < taken; ++i) {
      addPoints(5);
      playEffect("toplamases");
    }
  }
  writeHud();
  entersay2 += 1;
  if (ekzaman == 1) {
    enterhafiza2 = entersay2;
    setText("sayv", platform::num_to_text(enterhafiza2));
  }
  double step = stepForRate(kWorldSteps, enterhafiza2, true);
  scrollLayer(stars.get(), step);
  scrollLayer(ground.get(), step);
  if (stars && stars->x <= kGoal && !goal_reached_) {
    goal_reached_ = true;
    stars->x = kStarsAtGoal;
    stopWorld();
    sonyurume();
  }
  if (ground && ground->x <= kTerrainEnd) ground->x = kTerrainEnd;
}

void Level2::zamanfonkd2() {
  auto road = part("yolmc");
  scrollLayer(road.get(), kRoadStep);
  wrapLayer(road.get(), kRoadPeriod);
}

// ---- the stone tick ----

void Level2::kargarandom() { kargaveri = levels::randomRounded(kCrowDraw); }
void Level2::kargarandom2() { kargaveri2 = levels::randomRounded(kCrowDraw2); }

// A crow waits at x 850 and sets off when its draw hits the launch value.
void Level2::moveCrow(const char* crow_name, double& draw, double launch, void (Level2::*redraw)()) {
  auto crow = part(crow_name);
  if (!crow) return;
  auto& root = root_;
  if (draw == launch) crow->x -= kCrowStep;
  if (crow->x <= kCrowGone) {
    crow->x = kCrowGone;
    root.myChannel.stop();
  }
  if (crow->x <= kCrowGone) crow->x = kCrowWaits;
  if (crow->x >= kCrowWaits) (this->*redraw)();
  // It caws as it comes into view.
  if (seskis == 0 && crow->x > 800 && crow->x < kCrowWaits) root.myChannel = karses.play();
}

void Level2::zamanfonkdt() {
  if (state() != S::sceneRunning) return;
  auto& root = root_;
  if (root.testMode()) ss = 2;
  entersay += 1;
  if (ekzaman == 1) enterhafiza = entersay;

  if (auto stones = part("tas")) {
    stones->x -= stepForRate(kStoneSteps, enterhafiza, yavaslik == 0);
    if (stones->x <= kStoneRowEnd) stones->x = kStoneRowStart;
  }
  moveCrow("karga1", kargaveri, kCrowLaunch, &Level2::kargarandom);
  moveCrow("karga2", kargaveri2, kCrowLaunch2, &Level2::kargarandom2);

  if (!lumo_) return;
  auto pickup = part("basamak.l2star.korumamc");
  if (pickup && pickup->visible && pickup->hitTestObject(*lumo_)) {
    ss = 1;
    koruma->start();
    playEffect("toplamases");
    pickup->visible = false;
  }

  if (ss != 0) return;
  auto lumok = lumo_->find("lumok");
  if (!lumok) return;
  const platform::Rect box = lumok->stageBounds();  // nothing below moves it before a hit
  for (int n = 1; n <= kStones; ++n)
    if (touchesBox(this, kStonePaths[n - 1], box)) {
      if (auto stones = part("tas")) stones->x = kParked;
      hit(4);  // a stone hit may offer the advert more often than a crow
      return;
    }
  if (touchesBox(this, "karga1.kargakutu", box) || touchesBox(this, "karga2.kargakutu", box)) hit();
}

void Level2::korumaf() {
  if (!shield.tick(lumo_.get(), *this)) return;
  ss = 0;
  koruma->stop();
}

}  // namespace levels::runner
