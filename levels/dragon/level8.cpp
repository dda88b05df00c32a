#include "levels/dragon/level8.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "levels/dragon/dragon_clips.h"
#include "levels/frame/double_jump.h"
#include "platform/library.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels::dragon {
namespace {

using S = SceneState;

constexpr double kTick = 24;  // ms, the three game ticks
constexpr int kTickRepeat = 100000;
constexpr double kCrystalX = -300, kCrystalY = 120, kCrystalEnd = 900, kCrystalStep = 5;
constexpr int kCrystalDraw = 330, kCrystalStarts = 311;
constexpr int kFireballDraw = 80, kFireballStarts = 40;
constexpr double kFireballX = 470, kFireballY = 372, kFireballStep = 8, kFireballOut = 900, kFireballRest = 850;
constexpr double kStripStart = -2000, kStripEnd = 2000, kStripSpeed = 6;
constexpr double kParkedX = -500;
constexpr DoubleJump kJump{.first_y = 240, .second_y = 180, .jump_frame = Fairy8::kJump};
constexpr double kPowerUpSeconds = 15, kPowerUpWarning = 10;
constexpr int kGoblinSlot1 = 10, kGoblinSlot2 = 11;  // drawing places of the goblins on the level
constexpr double kGoblinKills[2] = {6, 5};           // beam hits that kill goblin 1 / goblin 2

const LevelRow& row8() { return *level_row(8); }

}  // namespace

Level8::Level8(shell::Anasahne& root) : LevelFrame(root, row8()) {}

platform::MovieClip* Level8::clip(const char* instance) const {
  return dynamic_cast<platform::MovieClip*>(part(instance).get());
}
Strip8* Level8::strip() const { return dynamic_cast<Strip8*>(part("engelmc").get()); }
Dragon8* Level8::dragon() const { return dynamic_cast<Dragon8*>(part("ejder").get()); }

platform::DisplayObject* Level8::fairyBox() const {
  auto f = part("lumo8");
  auto box = f ? f->getChildByName("lumok") : nullptr;
  return box.get();
}

bool Level8::touches(const platform::DisplayObject* a, const platform::DisplayObject* b) const {
  return a && b && a->hitTestObject(*b);
}

void Level8::setTable(const char* table, const char* field, const std::string& text) {
  setText(std::string(table) + "." + field, text);
}

void Level8::showAuras(bool shown) {
  for (const char* who : {"lumo8.haremc", "lumoates.haremc"}) showPart(who, shown);
}

// ---- entry ----

void Level8::layout() {
  auto& root = root_;
  if (auto fon = part("fon8")) setChildIndex(fon.get(), 0);
  root.mapac = 0;
  // A beam or a burst cut short by leaving the scene must not block this visit.
  root.isin8data = root.goblingonder = root.goblingonder2 = root.ejdergorun = 0;

  platform::Library* lib = root.services().library;
  for (auto [slot, cls] : {std::pair{&gn1, "cinmc"}, std::pair{&gn2, "cinmc2"}}) {
    *slot = lib && lib->has(cls) ? lib->create(cls) : platform::make<platform::Sprite>();
    (*slot)->name = cls;
    (*slot)->x = (*slot)->y = 0;
    (*slot)->visible = false;
  }
  gobilk1 = gobilk2 = 1;
  engelhar = kStripSpeed;
  gerisay = kPowerUpSeconds;
  ginisay1 = ginisay2 = topgini = goblinsay = ejdersay = ejderhedef = 0;
  atescan = atesrand = atesv = atesv1 = pulsv = pulsv1 = 0;
  harenum = haretime = vuruldum = ejdermusic = sonmuzik = 0;
  dragon_dead_ = false;

  if (auto f = part("lumo8")) {
    f->x = kFairyX;
    f->y = kFairyY;
  }
  if (auto p = part("puls")) {
    p->x = kCrystalX;
    p->y = kCrystalY;
  }
  showAuras(false);
  if (auto s = part("engelmc")) s->x = kStripStart;
  if (auto b = part("atestopu")) b->x = kFireballOut;
  if (auto* d = dragon()) {
    d->visible = false;
    d->gotoAndStop(Dragon8::kWait);
  }
  // Shown by the start button, the begin button, the phases and the ending.
  for (const char* hidden : {"bas", "goblingstr", "ejdergoster", "atesgstr", "kristaltable", "lumoson", "lumosonkitap",
                             "asa", "lumodus8", "lumoates", "isinmc", "gnpat", "gnpat2"})
    showPart(hidden, false);
  wireControls();
}

void Level8::wireControls() {
  using platform::PointerKind;
  struct Wire {
    const char* button;
    void (Level8::*fn)();
  };
  for (Wire w : {Wire{"bas", &Level8::bb2}, Wire{"up", &Level8::b2}, Wire{"fire", &Level8::fb2}})
    if (auto b = part(w.button))
      b->on(PointerKind::Down, [this, fn = w.fn](const platform::PointerEvent&) { (this->*fn)(); });
}

void Level8::makeTimers() {
  timeline = gameTimer(
      kTick, kTickRepeat, [this] { kaydirfonk(); }, TimerStart::byLevel);
  timelineeng = gameTimer(
      kTick, kTickRepeat, [this] { kaydirfonke(); }, TimerStart::byLevel);
  pulstime = gameTimer(
      kTick, kTickRepeat, [this] { pfonk(); }, TimerStart::byLevel);
  // Not a game timer of the frame: a power-up runs out through a pause, a fall or a panel.
  haresure = platform::Timer::create(this, 1000, 1000);
  haresure->onTick([this] { hfonk(); });
}

bool Level8::clockRunsIn(SceneState s) const { return s == S::sceneRunning || s == S::sceneAwaitingBegin; }

// ---- start and begin ----

void Level8::actorsAtStart() {
  showAuras(false);
  for (auto& g : {gn1, gn2}) {
    addChild(g);
    g->visible = false;
    g->x = 0;
    g->y = -1000;
  }
  if (auto f = part("lumo8")) {
    f->x = kFairyX;
    f->y = kFairyY;
    f->visible = true;
  }
  if (auto p = part("puls")) {
    p->x = kCrystalX;
    p->y = kCrystalY;
  }
  vuruldum = 0;
  ginisay1 = ginisay2 = topgini = ejdersay = pulsv = pulsv1 = 0;
  // A power-up cut off by the time limit does not carry over into the new attempt.
  haretime = harenum = 0;
  haresure->reset();
  gerisay = kPowerUpSeconds;
  showPart("kristaltable", false);
  // The begin button is what leads on from here, also after the time limit.
  showPart("bas", true);
  // The clock starts from 00:00, also after the time limit left it at 15:01.
  dakika = saniye = 0;
  writeClock(false);
}

void Level8::bb2() {
  if (state() != S::sceneAwaitingBegin) return;
  auto& root = root_;
  setState(S::sceneRunning);
  ginisay1 = ginisay2 = ejdersay = ejderhedef = topgini = goblinsay = atescan = 0;
  atesv = atesv1 = atesrand = 0;
  gerisay = kPowerUpSeconds;
  gobilk1 = gobilk2 = 1;
  root.goblingonder = root.goblingonder2 = root.ejdergorun = 0;
  dragon_dead_ = false;
  engelhar = kStripSpeed;
  // The phase is set first, so a begin after the time limit in the dragon phase lays out all six.
  if (auto s = part("engelmc")) s->x = kStripStart;
  oyun8();
  timeline->start();
  timelineeng->start();
  pulstime->start();
  if (auto b = part("atestopu")) b->x = kFireballOut;
  for (auto [table, shown] :
       {std::pair{"goblingstr", true}, std::pair{"ejdergoster", false}, std::pair{"atesgstr", false}})
    showPart(table, shown);
  goblinsOnLevel();
  if (auto* d = dragon()) {
    d->x = d->y = 0;
    d->gotoAndStop(Dragon8::kWait);
  }
  showPart("bas", false);
  writeTables();
}

void Level8::goblinsOnLevel() {
  addChildAt(gn1, kGoblinSlot1);
  addChildAt(gn2, kGoblinSlot2);
  for (auto& g : {gn1, gn2}) {
    g->x = g->y = 0;
    g->visible = true;
  }
}

void Level8::goblinsOff() {
  for (auto& g : {gn1, gn2})
    if (onLevel(g)) removeChild(g.get());
}

void Level8::oyun8() {
  if (Strip8* s = strip()) s->oyun8();
}

// ---- controls ----

void Level8::b2() {
  if (state() != S::sceneRunning) return;
  zipkont();
}

// The double jump of level 1 (double_jump.h), lower on this stage.
void Level8::zipkont() {
  count_jump_press(root_);
  playEffect("ziplamases");
  if (auto* f = clip("lumo8")) double_jump(root_, *f, kJump);
}

void Level8::fb2() {
  if (state() != S::sceneRunning || root_.isin8data != 0) return;
  auto fairy = part("lumo8");
  auto* pose = clip("lumoates");
  auto* beam = clip("isinmc");
  if (!fairy || !pose || !beam) return;
  playEffect("lazer");
  if (auto* aura = dynamic_cast<platform::MovieClip*>(pose->getChildByName("haremc").get()))
    aura->gotoAndPlay(haretime >= kPowerUpWarning ? Aura8::kWarning : 1);
  fairy->visible = false;
  placePose();
  pose->visible = true;
  pose->gotoAndPlay(2);
  beam->x = fairy->x - 97;
  beam->y = fairy->y + 47;
  beam->visible = true;
  beam->gotoAndPlay(2);
}

// The firing pose stands where the fairy is seen, in the air too: the jump is
// drawn inside the fairy's clip, so the pose takes the place of her hit box.
void Level8::placePose() {
  auto fairy = part("lumo8");
  auto pose = part("lumoates");
  if (!fairy || !pose) return;
  auto fbox = fairy->getChildByName("lumok");
  auto pbox = pose->getChildByName("lumok");
  pose->x = fairy->x + (fbox && pbox ? fbox->x - pbox->x : 0);
  pose->y = fairy->y + (fbox && pbox ? fbox->y - pbox->y : 0);
}

// ---- main tick ----

void Level8::kaydirfonk() {
  auto& root = root_;
  const bool running = state() == S::sceneRunning;  // the fairy meets things only in play
  if (root.testMode()) harenum = 2;
  placePose();
  if (running && touches(fairyBox(), part("puls").get())) crystalCaught();
  if (haretime >= kPowerUpWarning) powerUpWarning();
  if (haretime >= kPowerUpSeconds) powerUpEnd();
  writeHud();
  goblinHits(1);
  goblinHits(2);
  goblinsReturn();
  if (topgini >= kGoblinsForDragon) dragonComes();
  dragonHit();
  if (ejdersay >= kDragonHits && !dragon_dead_) return dragonKilled();
  if (running) fireballHit();
  writeTables();
  if (state() == S::sceneRunning && harenum == 0) obstacleHit();
}

void Level8::writeTables() {
  setTable("goblingstr", "gerisaygini_txt", "18/" + platform::num_to_text(goblinsay));
  setTable("ejdergoster", "gerisayejdr_txt", "90/" + platform::num_to_text(ejderhedef));
  setTable("atesgstr", "ates_txt", "3/" + platform::num_to_text(atescan));
}

void Level8::crystalCaught() {
  playEffect("toplamases");
  if (auto p = part("puls")) {
    p->x = kCrystalX;
    p->y = kCrystalY;
  }
  root_.puan += 5;
  showPart("kristaltable", true);
  setTable("kristaltable", "gerisay_txt", platform::num_to_text(gerisay));
  showAuras(true);
  harenum = 1;
  haresure->start();
}

// The last five seconds blink; an aura already blinking plays on.
void Level8::powerUpWarning() {
  for (const char* who : {"lumo8.haremc", "lumoates.haremc"})
    if (auto* a = dynamic_cast<platform::MovieClip*>(part(who).get()))
      if (a->currentFrame() < Aura8::kWarning) a->gotoAndPlay(Aura8::kWarning);
}

void Level8::powerUpEnd() {
  pulsv1 = pulsv = harenum = 0;
  showAuras(false);
  if (auto* a = dynamic_cast<platform::MovieClip*>(part("lumo8.haremc").get())) a->gotoAndStop(1);
  haresure->reset();
  haretime = 0;
  gerisay = kPowerUpSeconds;
  showPart("kristaltable", false);
}

void Level8::goblinHits(int which) {
  auto& g = which == 1 ? gn1 : gn2;
  double& hits = which == 1 ? ginisay1 : ginisay2;
  // A goblin off the level or waiting for its burst takes no hits.
  if (!onLevel(g) || !g->visible) return;
  auto beam = part("isinmc");
  auto box = g->getChildByName("kutu");
  if (!beam || !touches(beam->getChildByName("isin").get(), box.get())) return;
  auto& root = root_;
  hits += 1;
  root.puan += 1;
  beam->visible = false;
  beam->y = 1000;  // one hit per beam
  if (hits < kGoblinKills[which - 1]) return;
  hits = 0;
  (which == 1 ? root.goblingonder : root.goblingonder2) = 1;
  playEffect("goblindie");
  root.puan += 10;
  topgini += 1;
  goblinsay += 1;
  g->visible = false;
  if (auto* burst = clip(which == 1 ? "gnpat" : "gnpat2")) {
    platform::Point at = globalToLocal(box->localToGlobal({0, 0}));
    burst->x = at.x;
    burst->y = at.y;
    burst->visible = true;
    burst->gotoAndPlay(2);
  }
}

// A killed goblin waits for its pair; then both come back together.
void Level8::goblinsReturn() {
  if (gobilk1 != 1 || gobilk2 != 1 || topgini >= kGoblinsForDragon) return;
  gobilk1 = gobilk2 = 0;
  for (auto& g : {gn1, gn2}) {
    g->x = g->y = 0;
    g->visible = true;
  }
}

void Level8::dragonComes() {
  auto& root = root_;
  topgini = 0;
  parkStrip();
  goblinsOff();
  root.puan += 50;
  root.ejdergorun = 1;
  showPart("ejdergoster", true);
  ejderfonk();
}

// The strip out of reach, and its obstacles and bat out of view within it.
void Level8::parkStrip() {
  auto s = part("engelmc");
  if (!s) return;
  s->x = kStripStart;
  for (const char* o : {"e1", "e2", "e3", "e4", "e5", "e6", "yarasa"})
    if (auto e = s->getChildByName(o)) e->x = kParkedX;
}

void Level8::ejderfonk() {
  if (auto s = part("engelmc")) s->x = kStripStart;
  pulstime->stop();
  if (auto p = part("puls")) p->x = kParkedX;
  engelhar = 0;
  if (auto* d = dragon()) {
    d->x = d->y = 0;
    d->visible = true;
    d->gotoAndPlay(Dragon8::kEntrance);
  }
  if (seskis == 0) {
    ejdermusic = 1;
    if (auto* sounds = root_.services().sounds) root_.myChannell8 = sounds->play("ejdermusics", 1);
  }
}

// The end of the entrance: the strip comes again (without `e2` and `e5`) and
// fireballs may come. A pause or a fall under way starts the tick when it ends.
void Level8::dragonInPlace() {
  engelhar = kStripSpeed;
  oyun8();
  if (state() == S::sceneRunning) pulstime->start();
}

void Level8::dragonHit() {
  auto beam = part("isinmc");
  auto* d = dragon();
  if (!beam || !d || !touches(beam->getChildByName("isin").get(), d->getChildByName("kutu").get())) return;
  ejdersay += 1;
  ejderhedef += 1;
  root_.puan += 2;
  beam->visible = false;
  beam->y = 1000;
}

// The 90th hit, once. The death plays on with no game timer; nothing of the
// play answers any more (a fall under way ends without its notice), and its
// end runs `l8sonu`.
void Level8::dragonKilled() {
  dragon_dead_ = true;
  sonmuzik = 1;
  root_.puan += 100;
  showCurtain(true);
  if (auto* d = dragon()) d->gotoAndStop(Dragon8::kDeath);
  stopAll();
  setState(S::sceneEndWalk);
  writeTables();
}

void Level8::fireballHit() {
  auto ball = part("atestopu");
  if (!ball || !touches(fairyBox(), ball->getChildByName("kutu").get())) return;
  ball->x = kFireballOut;
  atescan += 1;
  showPart("goblingstr", false);
  showPart("atesgstr", true);
  if (atescan < kFireballHitsPerLife) {
    playEffect("dusmeses");  // the third hit sounds with the life it costs
    return;
  }
  atescan = atesv = atesv1 = 0;
  lifeLost();
}

void Level8::obstacleHit() {
  auto s = part("engelmc");
  if (!s) return;
  auto* box = fairyBox();
  bool hit = touches(box, s->getChildByName("yarasa").get());
  for (int i = 1; i <= Strip8::kObstacles && !hit; ++i)
    if (auto e = s->getChildByName("e" + std::to_string(i))) hit = touches(box, e->getChildByName("engelkutu").get());
  if (!hit) return;
  vuruldum = 1;
  if (root_.ejdergorun == 0) goblinsOff();
  lifeLost();
}

// One life, one fall. While lives are left the main tick runs on (a beam in
// flight still counts); at the last one the scene is cleared at once.
void Level8::lifeLost() {
  if (!hit()) return;
  if (root_.can > 0) timeline->start();
  else clearScene();
}

void Level8::actorsAtHit() {
  if (auto s = part("engelmc")) s->x = kStripStart;
  if (auto* pose = clip("lumoates")) {
    pose->gotoAndStop(1);
    pose->visible = false;
  }
  auto fairy = part("lumo8");
  if (!fairy) return;
  fairy->visible = false;
  if (auto* fall = clip("lumodus8")) {
    fall->x = fairy->x;
    fall->y = fairy->y;
    fall->visible = true;
    fall->gotoAndPlay(2);
  }
}

void Level8::clearScene() {
  parkStrip();
  if (auto p = part("puls")) p->x = kParkedX;
  if (auto* d = dragon()) {
    d->visible = false;
    d->x = 0;
    d->y = -1000;
  }
  for (const char* t : {"goblingstr", "ejdergoster", "atesgstr", "kristaltable"}) showPart(t, false);
}

void Level8::fallEnded() {
  if (dragon_dead_) return;  // the game has ended under the fall
  notice();
}

// ---- strip and crystal-and-fireball ticks ----

void Level8::kaydirfonke() {
  auto s = part("engelmc");
  if (!s) return;
  if (reklamac == 1) {
    s->x = kStripStart;
    return;
  }
  if (vuruldum != 0) return;
  s->x += engelhar;
  if (s->x >= kStripEnd) {
    oyun8();
    s->x = kStripStart;
  }
}

void Level8::pfonk() {
  if (auto p = part("puls")) {
    if (pulsv1 == 0) pulsv = std::floor(platform::random01() * kCrystalDraw + 0.5);
    if (pulsv == kCrystalStarts && harenum == 0) {
      pulsv1 = 1;
      p->x += kCrystalStep;
    }
    if (p->x >= kCrystalEnd) {
      p->x = kCrystalX;
      pulsv1 = pulsv = 0;
    }
  }
  auto* d = dragon();
  auto ball = part("atestopu");
  if (!d || !ball || !d->inPlace()) return;
  if (atesv == 0 && reklamac == 0) {
    atesrand = std::floor(platform::random01() * kFireballDraw + 0.5);
    if (atesrand == kFireballStarts) {
      d->gotoAndStop(Dragon8::kBreath);
      atesrand = 0;
      atesv = atesv1 = 1;
      ball->visible = true;
      ball->x = kFireballX;
      ball->y = kFireballY;
    }
  }
  if (atesv1 == 1) ball->x += kFireballStep;
  if (ball->x >= kFireballOut) {
    ball->x = kFireballRest;
    atesv = atesv1 = 0;
  }
}

void Level8::hfonk() {
  haretime += 1;
  gerisay -= 1;
  setTable("kristaltable", "gerisay_txt", platform::num_to_text(gerisay));
}

// ---- the frame's steps ----

void Level8::actorsAtContinue() {
  if (auto f = part("lumo8")) {
    f->x = kFairyX;
    f->y = kFairyY;
    f->visible = true;
  }
  if (root_.ejdergorun == 0) goblinsOnLevel();
  vuruldum = 0;
  reklamac = 0;
  timeline->start();
  timelineeng->start();
  // During the dragon's entrance the end of the entrance starts it.
  if (!(root_.ejdergorun == 1 && engelhar == 0)) pulstime->start();
  oyun8();
}

void Level8::actorsAtPause(bool paused) {
  // The dragon took its place during the pause: its fireballs may come now.
  if (!paused && root_.ejdergorun == 1 && engelhar != 0 && !pulstime->running()) pulstime->start();
}

void Level8::actorsAtTimeLimit() { showPart("bas", false); }

// The exit ends the dragon music at the press and counts the rewarded adverts anew.
void Level8::actorsAtExit() {
  root_.reklamsay = 0;
  if (seskis == 0) stopDragonMusic();
}

// ---- effects and the rewarded advert, with the dragon music ----

void Level8::stopDragonMusic() {
  if (ejdermusic == 1) root_.myChannell8.stop();
}

void Level8::onClickPause() {
  auto& root = root_;
  bool were_on = seskis == 0;
  LevelFrame::onClickPause();
  root.myChannell8.stop();
  if (were_on && ejdermusic == 1) root.fonchannel.stop();  // the end tune too
}

void Level8::reklamyukle() {
  LevelFrame::reklamyukle();
  auto& root = root_;
  showPart("play_btn", true);
  showPart("pause_btn", false);
  if (seskis == 0 && ejdermusic == 1) root.fonchannel.stop();
  root.myChannel.stop();
  root.myChannell8.stop();
  seskis = 1;
}

void Level8::rewardHandler(const platform::AdReward& reward) {
  LevelFrame::rewardHandler(reward);
  if (reward.type != "Reward") return;
  showPart("pause_btn", true);
  showPart("play_btn", false);
  seskis = 0;
}

// Leaving the scene (exit, play again) ends the dragon music with it.
void Level8::onDispose() {
  stopDragonMusic();
  LevelFrame::onDispose();
}

}  // namespace levels::dragon
