#include "levels/stonefall/stone_level.h"

#include <string>

#include "platform/find.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels::stonefall {
namespace {

using S = SceneState;

platform::MovieClip* as_clip(const platform::DisplayPtr& o) { return dynamic_cast<platform::MovieClip*>(o.get()); }

std::string beam_name(int n) { return "isinmc" + std::to_string(n); }

}  // namespace

StoneLevel::StoneLevel(shell::Anasahne& root, const LevelRow& row, const StoneRules& rules)
    : LevelFrame(root, row), rules_(rules) {}

FallingObjects* StoneLevel::container() const { return dynamic_cast<FallingObjects*>(part("oyun3tas").get()); }
StoneFairy* StoneLevel::fairy() const { return dynamic_cast<StoneFairy*>(part("lumo3").get()); }

void StoneLevel::play(const platform::Sound& s) const {
  if (seskis == 0) s.play();
}

void StoneLevel::park(platform::DisplayObject* o) const {
  if (auto* c = container()) c->park(o);
}

// ---- entry ----

void StoneLevel::layout() {
  auto& root = root_;
  den = 0;
  showCurtain(false);
  yildizsay = 0;
  for (const char* f : {"lumo3", "lumoates"})
    if (auto o = part(f)) {
      o->x = kFairyX;
      o->y = kFairyY;
    }
  if (auto c = part("oyun3tas")) {
    c->x = 0;
    c->y = -960;  // above the screen until the start
  }
  yonver = 0;
  geri = 0;
  root.cubukac = 0;
  setText("kalpgoster.kalp_txt", rules_.goal_text + std::string("0"));
  wireControls();
}

void StoneLevel::wireControls() {
  using platform::PointerKind;
  using Fn = void (StoneLevel::*)();
  struct Wire {
    const char* path;
    PointerKind kind;
    Fn fn;
  };
  const Wire wires[] = {
      {"oksag_3", PointerKind::Down, &StoneLevel::oksa3},   {"oksag_3", PointerKind::Up, &StoneLevel::oksa3w},
      {"oksol_3", PointerKind::Down, &StoneLevel::okso3},   {"oksol_3", PointerKind::Up, &StoneLevel::okso3w},
      {"ates_btn", PointerKind::Down, &StoneLevel::ates3w}, {"ates_btn", PointerKind::Up, &StoneLevel::ates3wu},
  };
  for (const Wire& w : wires)
    if (auto b = part(w.path)) b->on(w.kind, [this, fn = w.fn](const platform::PointerEvent&) { (this->*fn)(); });
}

void StoneLevel::makeTimers() {
  if (auto* sounds = root_.services().sounds) {
    dusme2 = sounds->sound("dusmeses");
    topses = sounds->sound("toplamases");
    lazerses = sounds->sound("lazer");
    kirikses = sounds->sound("kirik");
  }
  // The countdown is the level's own: it runs on through a hit and its notice.
  zamanlev3 = platform::Timer::create(this, 1000, 100000);
  zamanlev3->onTick([this] { zamanfonkl3(); });
  buzkay = gameTimer(24, 100000, [this] { buzkaydir(); });
  kaydir = gameTimer(24, 100000, [this] { kaydirfonk(); });
  kaydir2 = gameTimer(24, 100000, [this] { kaydirfonk2(); });
  wireExit();
}

// The exit halts the countdown as well as the frame's timers.
void StoneLevel::wireExit() {
  using Fn = void (LevelFrame::*)();
  const std::pair<const char*, Fn> exits[] = {{"exite.exite", &LevelFrame::edstb2},
                                              {"gameend.gameend", &LevelFrame::getb2}};
  for (const auto& [path, fn] : exits)
    if (auto b = part(path))
      b->on(platform::PointerKind::Down, [this, fn = fn](const platform::PointerEvent&) {
        (this->*fn)();
        if (state() == S::sceneExitPrompt) zamanlev3->stop();
      });
}

// ---- the frame's steps ----

// Start, restart and continue: the falling objects' container and the fairy
// where play begins, standing, no beam counted.
void StoneLevel::placeForPlay() {
  if (auto c = part("oyun3tas")) {
    c->x = 0;
    c->y = 0;
  }
  if (auto* f = fairy()) {
    f->x = kFairyX;
    f->y = kFairyY;
  }
  yonver = 0;
  root_.atessay = 0.0;
}

// Start and restart: the attempt from its beginning, without stars or stick.
void StoneLevel::newAttempt() {
  auto& root = root_;
  placeForPlay();
  yildizsay = 0;
  den = 0;
  showCurtain(false);
  root.cubukac = 0;
  geri = 0;
  zamanlev3->stop();
  showPart("gerisaymc", false);
  showPart("ates_btn", false);
  if (auto* f = fairy()) {
    f->visible = true;
    f->gotoAndStop(StoneFairy::kFront);
    f->showHand(false);
  }
  showPart("lumoates", false);
  if (auto* c = container(); c && c->stick()) c->stick()->x = kOut;
}

void StoneLevel::actorsAtStart() {
  newAttempt();
  oyna3();
}

void StoneLevel::actorsAtRestart() {
  newAttempt();
  oyna3();
}

// The stars, the score and a stick the fairy holds stay; the wave is new.
void StoneLevel::actorsAtContinue() {
  placeForPlay();
  // A fire press whose release fell on the curtain leaves no firing pose behind.
  showPart("lumo3", true);
  showPart("lumoates", false);
  if (auto* c = container(); c && c->stick()) c->stick()->x = kOut;
  oyna3();
  // After an exit answered no the countdown was halted: it goes on with play.
  if (root_.cubukac == 1) zamanlev3->start();
}

void StoneLevel::actorsAtPause(bool paused) {
  if (paused) zamanlev3->stop();
  else if (root_.cubukac == 1) zamanlev3->start();
}

// The play stays as it stood: a stick held keeps its display and fire button.
void StoneLevel::actorsAtTimeLimit() { zamanlev3->stop(); }

void StoneLevel::actorsAtWalkFrame() {
  showPart("lumo3", false);
  showPart("lumoates", false);
  if (auto o = part("lumo3son")) o->x = 400;
  showPart("gerisaymc", false);
  geri = 0;
}

// ---- controls ----

// A press adds to the step, so the other arrow held as well brings it to 0.
void StoneLevel::oksa3() {
  yonver += rules_.step;
  if (auto* f = fairy()) f->gotoAndStop(StoneFairy::kRight);
}

void StoneLevel::okso3() {
  yonver -= rules_.step;
  if (auto* f = fairy()) f->gotoAndStop(StoneFairy::kLeft);
}

void StoneLevel::oksa3w() {
  yonver = 0;
  if (auto* f = fairy()) f->gotoAndStop(StoneFairy::kFront);
}

void StoneLevel::okso3w() { oksa3w(); }

void StoneLevel::ates3w() {
  play(lazerses);
  if (root_.cubukac == 1) atesfonk();
  else showPart("lumoates", false);
}

void StoneLevel::ates3wu() {
  showPart("lumo3", true);
  showPart("lumoates", false);
}

// Beams 1, 2 and 3 in turn; a fourth press starts none and counts from 0 again.
void StoneLevel::atesfonk() {
  auto& root = root_;
  root.atessay = root.atessay.number() + 1;
  auto pose = part("lumoates");
  auto* f = fairy();
  if (pose && f) pose->x = f->x;
  showPart("lumo3", false);
  if (pose) pose->visible = true;
  for (int n = 1; n <= kBeams; ++n) {
    if (root.atessay != n) continue;
    auto* beam = as_clip(part(beam_name(n)));
    if (!beam) break;
    beam->visible = true;
    if (pose) {
      beam->x = pose->x + 45;
      beam->y = pose->y - 205;
    }
    beam->gotoAndPlay(Beam::kFly);
  }
  if (root.atessay > kBeams) root.atessay = 0.0;
}

// ---- the stick ----

void StoneLevel::zamanfonkl3() {
  geri -= 1;
  if (geri >= 0) {
    showPart("gerisaymc", true);
    setText("gerisaymc.gerisay_txt", platform::num_to_text(geri));
    return;
  }
  stickGone();
}

void StoneLevel::stickGone() {
  auto& root = root_;
  geri = 0;
  showPart("gerisaymc", false);
  zamanlev3->stop();
  root.cubukac = 0;
  root.atessay = 0.0;
  showPart("ates_btn", false);
  if (auto* c = container(); c && c->stick()) c->stick()->x = kOut;
  if (auto* f = fairy()) {
    f->visible = true;
    f->gotoAndStop(StoneFairy::kFront);
    f->showHand(false);
  }
  showPart("lumoates", false);
}

void StoneLevel::stickTests(platform::DisplayObject& box) {
  auto* c = container();
  auto* stick = c ? c->stick() : nullptr;
  // A pickup hidden by its pickup goes on falling, and keeps the time full
  // while it still overlaps the fairy.
  if (!stick || !box.hitTestObject(*stick)) return;
  root_.cubukac = 1;
  geri = kStickSeconds;
  zamanlev3->start();
  stick->visible = false;
  showPart("ates_btn", true);
  if (auto* f = fairy()) f->showHand(true);
}

// ---- ice path, waves ----

void StoneLevel::buzkaydir() {
  auto path = part("buzyol");
  if (!path) return;
  path->y += 8;
  if (path->y >= 0) path->y = -480;
}

void StoneLevel::kaydirfonk() {
  if (auto* c = container()) move_objects(root_, *c, nullptr);
}

void StoneLevel::oyna3() {
  auto& root = root_;
  deg = random_rounded(6);
  root.deg2 = random_rounded(2);
  if (auto* c = container()) c->oyun3fonk();
  stoneOut(0);
  kaydir2->start();
  if (rules_.wave_starts_ice) buzkay->start();
}

// ---- the main game tick ----

void StoneLevel::moveFairy() {
  auto* f = fairy();
  if (!f) return;
  f->x += yonver;
  if (f->x > kRightEnd || f->x <= kLeftEnd) {
    f->x = f->x > kRightEnd ? kRightEnd : kLeftEnd;
    yonver = 0;
    f->gotoAndStop(StoneFairy::kFront);
  }
  f->y = kFairyY;
  // The firing pose stands in for her while fire is held, also when a second
  // finger holds an arrow: it goes where she goes.
  if (auto pose = part("lumoates"); pose && pose->visible) pose->x = f->x;
}

void StoneLevel::kaydirfonk2() {
  auto& root = root_;
  auto* f = fairy();
  auto box = f ? f->getChildByName("kutu") : nullptr;
  auto* c = container();
  if (!f || !box || !c) return;

  moveFairy();
  if (geri > 0) root.cubukac = 1;
  if (root.cubukac == 1) {
    f->showHand(true);
  } else {
    platform::setVisible(*f, "cubukmc", false);
    showPart("lumoates", false);
  }
  stickTests(*box);
  beamTests();
  starTests(*box);

  writeHud();
  setText("kalpgoster.kalp_txt", rules_.goal_text + platform::num_to_text(yildizsay));

  if (root.testMode()) den = 2;
  stoneTests(*box);

  if (yildizsay < rules_.goal) return;
  if (zaman) zaman->stop();
  kaydir->stop();
  yonver = 0;
  f->gotoAndStop(StoneFairy::kFront);
  for (int n = 1; n <= kAllStones; ++n)
    if (auto* s = c->stone(n)) s->x = kOut;
  if (auto* s = c->stick()) s->x = kOut;
  l3sonu();
}

void StoneLevel::beamTests() {
  auto* c = container();
  for (int b = 1; b <= kBeams; ++b) {
    auto beam = part(beam_name(b));
    if (!beam || !beam->visible) continue;
    auto ic = beam->find("ates.ic");
    if (!ic) continue;
    for (int n = 1; n <= kWaveStones; ++n) {
      if (rules_.even_stones_hard && n % 2 == 0) continue;  // a beam passes an even stone by
      auto* s = c->stone(n);
      auto sic = s ? s->getChildByName("ic") : nullptr;
      if (sic && ic->hitTestObject(*sic)) breakStone(n);
    }
  }
}

void StoneLevel::breakStone(int n) {
  auto* s = container()->stone(n);
  addPoints(2);
  s->visible = false;
  if (auto* burst = as_clip(part("karpat" + std::to_string(n)))) {
    burst->x = s->x;
    burst->y = s->y;
    burst->visible = true;
    burst->gotoAndPlay(StoneBurst::kShow);
  }
  play(kirikses);
  park(s);
  stoneOut(n);
}

void StoneLevel::starTests(platform::DisplayObject& box) {
  auto* c = container();
  bool any = false;
  for (int n = 1; n <= kStars; ++n)
    if (auto* s = c->star(n); s && s->visible) any = true;
  if (!any) return;
  for (int n = 1; n <= kStars; ++n) {
    auto* s = c->star(n);
    if (!s || !box.hitTestObject(*s)) continue;
    play(topses);
    yildizsay += 1;
    addPoints(5);
    park(s);
    s->visible = false;
  }
}

// Only running play tests the stones: behind a notice nothing falls and the
// fairy cannot move, so no stone can reach her there.
void StoneLevel::stoneTests(platform::DisplayObject& box) {
  if (den != 0 || yildizsay >= rules_.goal || state() != S::sceneRunning) return;
  auto& root = root_;
  auto* c = container();
  bool struck = false, at_once = false;
  for (int n = 1; n <= kWaveStones; ++n) {
    auto* s = c->stone(n);
    if (!s || s->y > kHitLine) continue;
    if (rules_.stage_edges && (s->x < 0 || s->x > 800)) continue;
    if (!box.hitTestObject(*s)) continue;
    bool now = rules_.even_stones_hard && n % 2 == 0;
    fairyHit(n, now);
    struck = true;
    at_once = at_once || now;
    if (root.can == 0) break;
  }
  if (!struck) return;
  // The frame's hit stopped every game timer; the main tick runs on while
  // lives are left, and with none the countdown stops too.
  if (root.can > 0) kaydir2->start();
  else zamanlev3->stop();
  if (at_once) notice();
}

void StoneLevel::fairyHit(int n, bool at_once) {
  auto& root = root_;
  auto* s = container()->stone(n);
  yonver = 0;
  if (auto* f = fairy()) f->gotoAndStop(StoneFairy::kFront);
  if (!at_once) {
    if (auto* burst = as_clip(part("karpatlumo"))) {
      burst->x = s->x;
      burst->y = s->y;
      burst->visible = true;
      burst->gotoAndPlay(FairyBurst::kShow);
    }
  }
  park(s);
  stoneOut(n);
  // The first stone of the tick is the frame's hit (curtain, life, sound,
  // offer, clock); every further one takes its own life.
  if (hit()) return;
  if (root.can > 0) root.can -= 1;
  writeHud();
  play(dusme2);
  if (root.reklamsay < row().offer_below && root.can == 2) showPart("odulbildirmc", true);
}

// ---- the level end ----

void StoneLevel::l3sonu() {
  for (const auto& t : {kaydir2, kaydir, zaman, zamanlev3, buzkay})
    if (t) t->stop();
  sonyurume();  // raises `levels` and flies `lumo3son` up; then the tally
}

}  // namespace levels::stonefall
