/*
 * Adds objects, a wand, poison and an objects table to the number level's tick. Each tick takes
 * objects, then tests the wand, which ends the level, then the poison, and only then looks at the
 * score and the hazards. `sonmuzik` marks the wand phase, in which the clock and the bat timer
 * stay stopped. The scene state guards the handlers: the table opens from sceneRunning and closes
 * from sceneObjectsTable, while a poisoning passes through scenePoisoned to sceneLifeLost.
 */
#include "levels/numbers/level7.h"

#include "platform/stage.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels::numbers {
namespace {

using S = SceneState;

struct ObjectWorth {
  const char* name;
  double points;
};
// `zmantar` and `asa` are left out because eatPoison() and takeWand() handle them with effects of
// their own.
constexpr ObjectWorth kObjects[] = {
    {"armut", 5}, {"elma", 3}, {"cilek", 23}, {"muz", 10}, {"mantar", 4}, {"radyo", 11}, {"makas", 2}, {"kalem", 1},
};
constexpr double kPoisonPoints = -10, kWandPoints = 100;
constexpr double kWandPhaseEnd = 1100;  // the wand's own 100 lifts past it
constexpr double kPoisonedParkX = 1100;

}  // namespace

// ---- entry ----

void Level7::layout() {
  NumberLevel::layout();
  sayize = zehir = sonmuzik = 0;
  if (auto b = part("nesnep")) b->on(platform::PointerKind::Down, [this](const platform::PointerEvent&) { nes2(); });
  if (auto c = part("tablolevel5.tablo.cik"))
    c->on(platform::PointerKind::Down, [this](const platform::PointerEvent&) { kd(); });
  showPart("tablolevel5", false);
  showPart("zehirtab", false);
  if (auto z = part("lumozehir")) {
    z->visible = false;
    z->x = kPoisonedParkX;
  }
}

void Level7::makeTimers() {
  NumberLevel::makeTimers();
  // The start buttons open the objects table once the frame has started the
  // attempt (the frame wired them just before).
  for (const char* b : {"startbtn.basla", "startbtn.letsgo"})
    if (auto btn = part(b))
      btn->on(platform::PointerKind::Down, [this](const platform::PointerEvent&) { startPressed(); });
}

// nesnelerfonk() does nothing outside sceneRunning, so the table opens here only if stb2() has
// brought the level into that state.
void Level7::startPressed() {
  if (state() != S::sceneAwaitingStart) return;
  stb2();
  nesnelerfonk();
}

// ---- the frame's steps ----

void Level7::actorsAtStart() {
  NumberLevel::actorsAtStart();
  showPart("zehirtab", false);
  if (auto z = part("lumozehir")) z->x = kPoisonedParkX;
  zehir = 0;
}

// Unlike a start, a continue keeps `zehir`: with 7 eaten before a hit, three more still poison the
// fairy. After a poisoning, poisonOff() has already zeroed it.
void Level7::actorsAtContinue() {
  NumberLevel::actorsAtContinue();
  if (auto z = part("lumozehir")) z->x = kPoisonedParkX;
}

void Level7::actorsAtWalkLeg(int) {
  if (seskis == 0) root_.fonchannel.stop();
}

// ---- objects table ----

// Only while play runs: it cannot restart play from a notice, a poisoning or the end.
void Level7::nesnelerfonk() {
  if (state() != S::sceneRunning) return;
  if (auto t = part("tablolevel5")) {
    t->visible = true;
    bringToFront(t.get());
  }
  endDrag();
  if (auto* f = fairy()) {
    f->x = kHomeX;
    f->y = kHomeY;
  }
  // Kept for oyunadon(), which restarts the main tick in either case but leaves the clock and the
  // bat timer stopped if the wand phase had stopped them.
  table_from_wand_ = wandPhase();
  stopAll();
  setState(S::sceneObjectsTable);
}

void Level7::kd() {
  if (state() != S::sceneObjectsTable) return;
  showPart("tablolevel5", false);
  oyunadon();
}

void Level7::oyunadon() {
  setState(S::sceneRunning);
  timeline->start();
  if (table_from_wand_) return;
  zaman->start();
  engeller5->start();
}

// ---- main tick ----

void Level7::takeObjects() {
  ItemField* c = field();
  auto* f = fairy();
  if (!c || !f) return;
  for (const ObjectWorth& o : kObjects) {
    auto obj = c->getChildByName(o.name);
    if (!obj || !f->hitTestObject(*obj)) continue;
    park(*obj);
    playEffect("toplamases");
    takePoints(o.points);
  }
}

// The points are added before goalReached(), which writes the final texts and HUD. True tells the
// tick to stop, so no poison or hazard is tested after the level has ended.
bool Level7::takeWand() {
  auto* f = fairy();
  auto wand = field() ? field()->getChildByName("asa") : nullptr;
  if (!f || !wand || !f->hitTestObject(*wand)) return false;
  playEffect("toplamases");
  takePoints(kWandPoints);
  park(*wand);
  goalReached();
  return true;
}

void Level7::eatPoison() {
  auto* f = fairy();
  auto mushroom = field() ? field()->getChildByName("zmantar") : nullptr;
  if (!f || !mushroom || !f->hitTestObject(*mushroom)) return;
  park(*mushroom);
  zehir += 1;
  showPart("zehirtab", true);
  setText("zehirtab.zehir_txt", "10/" + platform::num_to_text(zehir));
  playEffect("zmantarses");
  takePoints(kPoisonPoints);
}

// Setting `sonmuzik` first makes clockRunsIn() false and keeps later ticks from starting the phase
// again.
void Level7::beginWandPhase() {
  sonmuzik = 1;
  if (auto* c = field()) c->oyunl7();
  if (auto* s = stones()) s->parkAll();
  batsAtRest();
  engeller5->stop();
  zaman->stop();
  if (auto* f = fairy()) {
    f->x = kHomeX;
    f->y = kHomeY;
    f->gotoAndStop(5);
  }
  endDrag();
}

void Level7::tickRules() {
  auto& root = root_;
  takeObjects();
  if (takeWand()) return;
  eatPoison();

  if (root.testMode()) kapa = 2;  // stays for the visit
  bool poisoned_now = kapa == 0 && zehir >= kPoisonLimit;
  // At 1000 to 1099 points, `degl5` at 0 holds back further waves even if the phase cannot begin
  // in this tick.
  if (puanic5 >= rules().goal && puanic5 < kWandPhaseEnd) {
    root.degl5 = 0;  // no further wave
    // Not in a tick that poisons the fairy: the continue's new wave would
    // park the wand, and the phase would never be laid out again.
    if (sonmuzik == 0 && root.can > 0 && !poisoned_now) beginWandPhase();
  }
  // The step to 2 makes the tune start once. If `seskis` is not 0 yet, the value stays 1 and a
  // later tick tries again.
  if (seskis == 0 && sonmuzik == 1) {
    sonmuzik = 2;
    root.fonchannel = root.fonses.play(1);
  }
  if (kapa != 0) return;
  // Poisoning comes before the hazard test, so a tick that meets both starts only the poisoning.
  if (poisoned_now) return poisoning();
  if (fairyMeetsHazard()) hit();
}

// ---- poisoning ----

void Level7::poisoning() {
  stopAll();
  showCurtain(true);
  setState(S::scenePoisoned);
  // The drag ends before the fairy's place is copied to `lumozehir`, which then shows in her
  // stead.
  endDrag();
  if (auto* f = fairy()) {
    f->visible = false;
    if (auto z = part("lumozehir")) {
      z->x = f->x;
      z->y = f->y;
      z->visible = true;
      bringToFront(z.get());
    }
  }
  zehirfonk();
}

void Level7::zehirfonk() {
  auto& root = root_;
  if (root.can > 0) root.can -= 1;
  writeHud();
  timez = platform::Timer::create(this, 1000, 4);
  timez->onTick([this] { poisonTick(); });
  timez->start();
  root.bannerTimed("mesajanamc", root.english() ? "YOU ATE 10 TOXIC MUSHROOM..." : "10 TANE ZEHİRLİ MANTAR YEDİNİZ...");
  batsAtRest();
}

void Level7::poisonTick() {
  sayize += 1;
  if (sayize < 4) return;
  poisonOff();
}

// Both counts must go back to 0: a `sayize` left at 4 would end the next poisoning on its first
// tick, and a `zehir` left at 10 would poison her again as soon as play went on.
void Level7::poisonOff() {
  sayize = 0;
  zehir = 0;
  timez->reset();
  showPart("lumozehir", false);
  showPart("zehirtab", false);
  // The life was taken when the poisoning began; the notice comes now.
  setState(S::sceneLifeLost);
  notice();
}

}  // namespace levels::numbers
