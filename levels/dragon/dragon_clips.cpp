/*
 * Gives the clips of the dragon level their behaviour by hanging small scripts on timeline frames.
 * Most of them rest stopped on frame 1 until something plays them from a later frame; their last
 * script then hides or rewinds the clip and, where the game must go on, calls the Level8 found by
 * walking up the parents. Flags that other code can also see live in the shared Anasahne root. The
 * dragon and its child clips hand control back and forth: a dragon frame starts a child, and the
 * breath returns the dragon to standing.
 */
#include "levels/dragon/dragon_clips.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "levels/dragon/level8.h"
#include "platform/library.h"
#include "platform/random.h"
#include "shell/anasahne.h"

namespace levels::dragon {
namespace {

// r x k rounded to the nearest whole number, halves up: 0 ... k, the two ends half as likely.
int draw_rounded(int k) { return int(std::floor(platform::random01() * k + 0.5)); }

// A missing child and one of another type both come back as null. The result does not own the
// clip, so use it only while the parent still holds it.
platform::MovieClip* child_clip(const platform::DisplayObject& parent, const char* name) {
  return dynamic_cast<platform::MovieClip*>(parent.getChildByName(name).get());
}

void play_sound(const platform::DisplayObject* clip, const char* name) {
  if (Level8* l = level8_of(clip)) l->playSound(name);
}

}  // namespace

// The search starts at the parent, so `child` itself is not considered. A null child or a clip off
// the stage tree gives null, which callers must check.
Level8* level8_of(const platform::DisplayObject* child) {
  for (auto* p = child ? child->parent() : nullptr; p; p = p->parent())
    if (auto* l = dynamic_cast<Level8*>(p)) return l;
  return nullptr;
}

// ---- obstacle strip ----

// One pass: the six obstacles in a random order from strip-local x 2000 down
// to 0, the middle four shifted a little, so neighbours stand 280 to 520 apart.
// The dragon phase leaves out `e2` and `e5` (parked high) but keeps their places.
void Strip8::oyun8() {
  const bool dragon_phase = root_.ejdergorun == 1;
  platform::DisplayPtr e[kObstacles];
  for (int i = 0; i < kObstacles; ++i) e[i] = getChildByName("e" + std::to_string(i + 1));
  // Checked before anything moves, so a missing obstacle leaves the strip exactly as it was.
  for (int i = 0; i < kObstacles; ++i) {
    if (!e[i]) {
      std::fprintf(stderr, "engelmc: obstacle e%d is missing; the strip is not laid out\n", i + 1);
      return;
    }
  }
  e[0]->y = e[2]->y = 350;
  e[3]->y = e[5]->y = 365;
  e[1]->y = e[4]->y = dragon_phase ? -1000 : 365;
  auto bat = getChildByName("yarasa");
  if (bat) bat->y = 160;

  std::vector<platform::DisplayObject*> left;
  for (auto& o : e) left.push_back(o.get());
  static constexpr double kPlaces[kObstacles] = {2000, 1600, 1200, 800, 400, 0};
  static constexpr double kShift[4] = {60, -60, 30, -30};
  for (int place = 0; place < kObstacles; ++place) {
    // Draws without repeats, as each pick leaves the list: with six left, 0.5 picks index 3, which
    // is e4. The min keeps the index in range should the product reach the list's size.
    size_t pick = std::min(left.size() - 1, size_t(platform::random01() * double(left.size())));
    platform::DisplayObject* o = left[pick];
    left.erase(left.begin() + long(pick));
    double at = kPlaces[place];
    // The shift indexes 0 and 3 (60 and -30) come up 1 time in 6, the other two 1 in 3. Closest
    // case: 1600 - 60 = 1540 beside 1200 + 60 = 1260, 280 apart; widest: 1660 beside 1140, 520
    // apart.
    if (place > 0 && place < kObstacles - 1) at += kShift[draw_rounded(3)];
    o->x = at;
    o->visible = true;
  }
  if (bat) bat->x = e[3]->x;
}

// ---- dragon ----

Dragon8::Dragon8() {
  addFrameScript(kWait, [this] { stop(); });
  addFrameScript(kEntrance, [this] {
    if (auto* roar = child_clip(*this, "ejder1")) roar->gotoAndPlay(2);
  });
  addFrameScript(kEntranceEnd, [this] {
    stop();
    // The roar loops by itself, so it has to be sent back to its resting frame here.
    if (auto* roar = child_clip(*this, "ejder1")) roar->gotoAndStop(1);
    if (Level8* l = level8_of(this)) l->dragonInPlace();
    gotoAndStop(kStand);
  });
  addFrameScript(kStand, [this] { stop(); });
  addFrameScript(kBreath, [this] {
    stop();
    if (auto* breath = child_clip(*this, "ejder3")) breath->gotoAndPlay(2);
  });
  addFrameScript(kDeath, [this] {
    stop();
    if (auto* death = child_clip(*this, "ejder4")) death->gotoAndPlay(2);
  });
}

// The comparison is exact: a box still on its way, however near, does not count, and neither does
// a missing one.
bool Dragon8::inPlace() const {
  auto box = getChildByName("kutu");
  return box && box->x == kBoxInPlace;
}

DragonRoar::DragonRoar() {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] { play_sound(this, "ejdergirisses"); });
  addFrameScript(40, [this] { gotoAndPlay(2); });
}

DragonBreath::DragonBreath() {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] { play_sound(this, "ejdergirisses"); });
  addFrameScript(8, [this] {
    gotoAndStop(1);
    // Back to standing takes this clip off the dragon: the last thing done here.
    if (auto* d = dynamic_cast<Dragon8*>(parent())) d->gotoAndStop(Dragon8::kStand);
  });
}

DragonDeath::DragonDeath() {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] { play_sound(this, "ejderdeth"); });
  addFrameScript(40, [this] {
    stop();
    visible = false;
    if (Level8* l = level8_of(this)) l->l8sonu();
  });
}

// ---- goblin bursts ----

// Whichever burst ends first frees every goblin whose flag is set.
GoblinBurst::GoblinBurst(shell::Anasahne& root) : root_(root) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(13, [this] {
    visible = false;
    Level8* l = level8_of(this);
    // Clearing the flag makes the release happen once: if both flags are set, the first burst to
    // end handles both goblins and the later one just hides and rewinds itself.
    if (root_.goblingonder == 1) {
      root_.goblingonder = 0;
      if (l) {
        if (l->gn1) l->gn1->y = -1000;
        l->gobilk1 = 1;
      }
    }
    if (root_.goblingonder2 == 1) {
      root_.goblingonder2 = 0;
      if (l) {
        if (l->gn2) l->gn2->y = -1000;
        l->gobilk2 = 1;
      }
    }
    gotoAndStop(1);
  });
}

// ---- beam ----

Beam8::Beam8(shell::Anasahne& root) : root_(root) {
  addFrameScript(1, [this] {
    stop();
    root_.isin8data = 0;
  });
  addFrameScript(2, [this] { root_.isin8data = 1; });
  // The flag set on frame 2 is not cleared here; that is left to the script of frame 1, where the
  // beam goes back to rest.
  addFrameScript(15, [this] {
    visible = false;
    gotoAndStop(1);
  });
}

// ---- fairy poses ----

Fairy8::Fairy8(shell::Anasahne& root) : root_(root) {
  addFrameScript(kIdle, [this] {
    stop();
    root_.ziplama = root_.ziplanmis = 0;
    root_.lumodur = 1;
    y = Level8::kFairyY;
  });
  addFrameScript(kJump, [this] {
    root_.ziplanmis = 0;
    root_.lumodur = 2;
  });
  addFrameScript(kJumpEnd, [this] {
    gotoAndStop(kIdle);
    root_.ziplama = root_.ziplanmis = 0;
  });
}

FiringPose8::FiringPose8() {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(8, [this] {
    stop();
    visible = false;
    // The pose stands in for the fairy `lumo8`, so the fairy is shown again as the pose hides.
    if (Level8* l = level8_of(this))
      if (auto f = l->part("lumo8")) f->visible = true;
    gotoAndStop(1);
  });
}

Fall8::Fall8() {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(71, [this] {
    stop();
    visible = false;
    gotoAndStop(1);
    // Called last, so the level finds this clip already hidden and rewound.
    if (Level8* l = level8_of(this)) l->fallEnded();
  });
}

// Two endless loops of equal length. If kWarning were 11, frames 1 to 10 would repeat, and so
// would 11 to 20. The first loop never runs on into the second, so the warning starts only when
// other code moves the clip to kWarning or beyond.
Aura8::Aura8() {
  addFrameScript(kWarning - 1, [this] { gotoAndPlay(1); });
  addFrameScript(2 * (kWarning - 1), [this] { gotoAndPlay(kWarning); });
}

// The factories that capture `root` hold a reference, so it must outlive their use by the library.
void register_dragon_clips(platform::Library& library, shell::Anasahne& root) {
  library.register_class(Strip8::kClass, [&root] { return std::make_shared<Strip8>(root); });
  library.register_class(Dragon8::kClass, [] { return std::make_shared<Dragon8>(); });
  library.register_class(DragonRoar::kClass, [] { return std::make_shared<DragonRoar>(); });
  library.register_class(DragonBreath::kClass, [] { return std::make_shared<DragonBreath>(); });
  library.register_class(DragonDeath::kClass, [] { return std::make_shared<DragonDeath>(); });
  library.register_class(GoblinBurst::kClass, [&root] { return std::make_shared<GoblinBurst>(root); });
  library.register_class(Beam8::kClass, [&root] { return std::make_shared<Beam8>(root); });
  library.register_class(Fairy8::kClass, [&root] { return std::make_shared<Fairy8>(root); });
  library.register_class(FiringPose8::kClass, [] { return std::make_shared<FiringPose8>(); });
  library.register_class(Fall8::kClass, [] { return std::make_shared<Fall8>(); });
  library.register_class(Aura8::kClass, [] { return std::make_shared<Aura8>(); });
}

}  // namespace levels::dragon
