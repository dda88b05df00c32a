#include "levels/numbers/number_level.h"

#include <string>

#include "platform/stage.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels::numbers {
namespace {

const NumberRules kRules[3] = {
    {.level = 5,
     .goal = 450,
     .goal_trk = "TOPLAM 450 PUAN TOPLAMALISINIZ...",
     .goal_eng = "COLLECT TOTAL 450 POİNTS...",
     .progress_trk = "TOPLADIĞINIZ: 450/",
     .progress_eng = "COLLECTED: 450/"},
    {.level = 6,
     .goal = 550,
     .goal_trk = "TOPLAM 550 PUAN TOPLAMALISINIZ...",
     .goal_eng = "COLLECT TOTAL 550 POİNTS...",
     .progress_trk = "TOPLADIĞINIZ: 550/",
     .progress_eng = "COLLECTED: 550/"},
    {.level = 7,
     .goal = 1000,
     .goal_trk = "TOPLAM 1000 PUAN TOPLAMALISINIZ...",
     .goal_eng = "COLLECT TOTAL 1000 POİNTS...",
     .progress_trk = "TOPLADIĞINIZ: 1000/",
     .progress_eng = "COLLECTED: 1000/"},
};

// The play field the main tick keeps the fairy in; one past a bound is put
// back 10 units inside it.
constexpr double kLeft = 30, kRight = 780, kTop = 110, kBottom = 450, kInside = 10;

// The fairy's still frames.
enum Facing { kDown = 1, kUp = 2, kLeftward = 3, kRightward = 4, kAtRest = 5 };

}  // namespace

const NumberRules& number_rules(int level) { return kRules[(level >= 5 && level <= 7 ? level : 5) - 5]; }

NumberLevel::NumberLevel(shell::Anasahne& root, int level)
    : LevelFrame(root, *level_row(level)), rules_(number_rules(level)) {}

platform::MovieClip* NumberLevel::fairy() const { return dynamic_cast<platform::MovieClip*>(part("lumo5").get()); }
ItemField* NumberLevel::field() const { return dynamic_cast<ItemField*>(part("countmc").get()); }
StoneField* NumberLevel::stones() const { return dynamic_cast<StoneField*>(part("engel").get()); }
BatLauncher* NumberLevel::bat(int n) const {
  return dynamic_cast<BatLauncher*>(part(n == 1 ? "yarasahar" : "yarasahar2").get());
}

// ---- entry ----

void NumberLevel::layout() {
  if (auto* s = stones()) s->parkAll();
  showCurtain(false);
  puanic5 = lumostrt = kapa = 0;
  yarasasayac = 10;
  if (auto* f = fairy()) {
    f->x = kHomeX;
    f->y = kHomeY;
    f->on(platform::PointerKind::Down, [this](const platform::PointerEvent&) { movedrag(); });
    f->on(platform::PointerKind::Up, [this](const platform::PointerEvent&) { movestop(); });
  }
  if (auto son = part("lumo5son")) {
    son->visible = false;  // shown by the fly-out
    park(*son);
  }
}

void NumberLevel::makeTimers() {
  timeline = gameTimer(24, 100000, [this] { kaydirfonk(); });
  engeller5 = gameTimer(1000, 100000, [this] { kaydirfonke(); });
}

// ---- the frame's steps ----

void NumberLevel::endDrag() {
  auto* f = fairy();
  if (auto* st = stage(); f && st) st->stopDrag(f);
}

// A drag left running by a hit (her pointer-up went to nothing while she was
// hidden) would carry her to the finger that presses the next button; at
// home she waits until she is grabbed again.
void NumberLevel::fairyHome() {
  auto* f = fairy();
  if (!f) return;
  endDrag();
  f->x = kHomeX;
  f->y = kHomeY;
  f->visible = true;
  lumox = kHomeX;
  lumoy = kHomeY;
}

void NumberLevel::freshWave() {
  if (auto* c = field()) c->oyun5nums();
  if (auto* s = stones()) s->engel5();
}

void NumberLevel::batsAtRest() {
  for (int n = 1; n <= 2; ++n)
    if (auto* b = bat(n)) b->atRest();
}

void NumberLevel::actorsAtStart() {
  fairyHome();
  puanic5 = lumostrt = 0;
  yarasasayac = 10;
  freshWave();
}

void NumberLevel::actorsAtContinue() {
  fairyHome();
  lumostrt = 0;
  yarasasayac = 10;
  freshWave();
}

// A restart in place starts the attempt's actors afresh, as a start does.
void NumberLevel::actorsAtRestart() { actorsAtStart(); }

void NumberLevel::actorsAtHit() {
  if (auto* f = fairy()) f->visible = false;
  batsAtRest();
  // The bats go on being launched behind the continue panel while lives
  // are left (the frame stopped every game timer; lives are taken next).
  if (root_.can > 1) engeller5->start();
}

void NumberLevel::actorsAtPause(bool paused) {
  if (!paused) return;
  if (auto c = part(row().curtain)) bringToFront(c.get());
  if (auto p = part("ply")) bringToFront(p.get());
}

// ---- drag ----

void NumberLevel::movedrag() {
  auto* f = fairy();
  platform::Stage* st = stage();
  if (!f || !st) return;
  st->startDrag(f, std::nullopt, st->currentPointer());
  lumostrt += 1;
  bringToFront(f);
}

void NumberLevel::movestop() {
  auto* f = fairy();
  if (!f) return;
  endDrag();
  lumox = f->x;
  lumoy = f->y;
  f->gotoAndStop(kAtRest);
}

// ---- main tick ----

void NumberLevel::goalTexts() {
  bool eng = root_.english();
  setText("toplanan", eng ? rules_.goal_eng : rules_.goal_trk);
  setText("toplanan2", (eng ? rules_.progress_eng : rules_.progress_trk) + platform::num_to_text(puanic5));
}

void NumberLevel::steerFairy() {
  auto* f = fairy();
  if (!f) return;
  if (lumostrt < 1) {
    lumox = f->x;
    lumoy = f->y;
  }
  if (f->x < kLeft) f->x = kLeft + kInside;
  if (f->x > kRight) f->x = kRight - kInside;
  if (f->y < kTop) f->y = kTop + kInside;
  if (f->y > kBottom) f->y = kBottom - kInside;

  // A later match wins; with none the frame stays.
  const double fx = f->x, fy = f->y;
  bool level_band = fy > lumoy - 10 && fy < lumoy + 10;
  bool upright_band = fx > lumox - 8 && fx < lumox + 8;
  int facing = 0;
  if (fx > lumox && level_band) facing = kRightward;
  if (fx < lumox && level_band) facing = kLeftward;
  if (fy > lumoy && upright_band) facing = kDown;
  if (fy < lumoy && upright_band) facing = kUp;
  if (fx == lumox && fy == lumoy) facing = kAtRest;
  if (facing) f->gotoAndStop(facing);
}

void NumberLevel::nextWaveIfDone() {
  ItemField* c = field();
  if (!c || !c->waveComplete()) return;
  root_.degl5 = 0;
  c->oyun5nums();
}

void NumberLevel::takePoints(double points) {
  auto& root = root_;
  root.puan += points;
  puanic5 += points;
}

void NumberLevel::takeNumbers() {
  ItemField* c = field();
  auto* f = fairy();
  if (!c || !f) return;
  // The fairy's box once, and again only after a take has run the game's code.
  platform::Rect reach = f->stageBounds();
  for (const char* slot : c->rules().slots) {
    NumberItem* it = c->item(slot);
    if (!it) continue;
    auto box = it->getChildByName("ic");
    if (!box || !box->hitTestRect(reach)) continue;
    park(*it);
    it->flag() = 1;
    playEffect("toplamases");
    takePoints(it->kind().points);
    reach = f->stageBounds();
  }
}

bool NumberLevel::fairyMeetsHazard() const {
  auto* f = fairy();
  auto ic = f ? f->getChildByName("ic") : nullptr;
  if (!ic) return false;
  const platform::Rect box = ic->stageBounds();
  if (auto* s = stones(); s && s->hits(box)) return true;
  for (int n = 1; n <= 2; ++n)
    if (auto* b = bat(n); b && b->hits(box)) return true;
  return false;
}

void NumberLevel::goalReached() {
  auto* f = fairy();
  endDrag();
  if (f) f->visible = false;
  if (auto son = part("lumo5son"); son && f) {
    son->x = f->x - 31;
    son->y = f->y - 82;
  }
  if (auto* s = stones()) s->parkAll();
  l5sonu();
}

void NumberLevel::kaydirfonk() {
  goalTexts();
  steerFairy();
  writeHud();
  nextWaveIfDone();
  takeNumbers();
  tickRules();
}

void NumberLevel::tickRules() {
  auto& root = root_;
  if (puanic5 >= rules_.goal) return goalReached();
  if (root.testMode()) kapa = 2;
  if (kapa == 0 && fairyMeetsHazard()) hit();
}

// ---- bats ----

void NumberLevel::kaydirfonke() {
  yarasasayac -= 1;
  if (yarasasayac <= 0) {
    yarasasayac = 10;
    if (auto* b = bat(1)) b->yarasaf();
  }
  if (yarasasayac == 1)
    if (auto* b = bat(2)) b->yarasaf2();
}

// ---- level end ----

void NumberLevel::l5sonu() {
  stopAll();
  writeHud();
  goalTexts();
  sonyurume();
}

}  // namespace levels::numbers
