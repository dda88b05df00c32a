/*
 * Does the work the two runner levels share in their ticks: scrolling and wrapping art, taking
 * stars, testing hits, choosing step sizes and running the shield down. A level scrolls a layer
 * first and wraps it afterwards. State is kept only in Shield's counters and in the last
 * pointer-over that the forward button's handlers share.
 */
#include "levels/runner/runner_world.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/find.h"
#include "platform/graphics.h"
#include "platform/stage.h"
#include "platform/var.h"

namespace levels::runner {

void scrollLayer(platform::DisplayObject* layer, double step) {
  if (layer) layer->x -= step;
}

void wrapLayer(platform::DisplayObject* layer, double period) {
  // Snaps to 0, so any overshoot is dropped; a step of 2 lands on -800 exactly.
  if (layer && layer->x <= -period) layer->x = 0;
}

namespace {

// n for a name `prefix`n (n written without leading zeros), else 0.
int starNumber(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  std::string_view digits = name.substr(prefix.size());
  int n = 0;
  // The size check above leaves at least one digit, so digits[0] exists; six digits at most keep n
  // within an int.
  if (digits.size() > 6 || digits[0] == '0') return 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

int collectStars(const platform::DisplayObject& row, std::string_view prefix, int count,
                 const platform::DisplayObject& fairy) {
  int taken = 0;
  // Hiding a star moves nothing, so the fairy's bounds are the same for every
  // star, and the stars' shared art is checked once for the whole row.
  platform::Graphics::Query one_look;
  const platform::Rect fairy_box = fairy.stageBounds();
  // One pass over the row; of two children with one star's name, the first is the star.
  std::vector<bool> seen(size_t(std::max(count, 0)) + 1);
  for (const auto& star : row.children()) {
    int n = starNumber(star->name, prefix);
    if (n < 1 || n > count || seen[size_t(n)]) continue;
    // Marked before the visibility test, so a star already taken still shuts out a later child of
    // the same name.
    seen[size_t(n)] = true;
    if (!star->visible || !star->hitTestRect(fairy_box)) continue;
    star->visible = false;
    ++taken;
  }
  return taken;
}

bool touchesBox(const platform::DisplayObject* under, std::string_view path, const platform::Rect& box) {
  auto o = under ? under->find(path) : nullptr;
  return o && o->hitTestRect(box);
}

void wireForward(platform::DisplayObject& button, std::function<void()> walk) {
  struct LastOver {
    int64_t at = -1;
    int pointer = 0;
  };
  auto last = std::make_shared<LastOver>();
  platform::DisplayObject* b = &button;  // the handlers die with the button
  button.on(platform::PointerKind::Over, [b, last, walk](const platform::PointerEvent& e) {
    last->at = b->stage() ? b->stage()->nowMicros() : 0;
    last->pointer = e.pointer;
    walk();
  });
  button.on(platform::PointerKind::Down, [b, last, walk](const platform::PointerEvent& e) {
    int64_t now = b->stage() ? b->stage()->nowMicros() : 0;
    // A press that enters the button and goes down at the same instant walks once, not twice; a
    // later press by a hovering pointer walks again.
    if (e.pointer == last->pointer && now == last->at) return;
    walk();
  });
}

void showControls(platform::DisplayObject& level, bool shown) {
  for (const char* c : {"ileri", "geri", "zipla"}) platform::setVisible(level, c, shown);
}

// Bands must run from the highest min_rate down, as the first match wins: level 2's stones at rate
// 40 miss 58, meet 31 and step 8 when walking. An unmeasured rate of 0 falls to the last band.
double stepForRate(std::span<const RateStep> bands, double rate, bool walking) {
  for (const RateStep& b : bands)
    if (rate >= b.min_rate || &b == &bands.back()) return walking ? b.walking : b.standing;
  return 0;
}

bool Shield::tick(platform::MovieClip* aura, platform::DisplayObject* panel, platform::TextField* countdown) {
  koruman += 1;
  if (panel) panel->visible = true;
  koruman1 += 1;
  // The count drops once per 25 ticks: in level 1, 400 / 25 = 16 drops bring a countdown of 16 to
  // 0 on the end tick.
  if (koruman1 == 25) {
    koruman1 = 0;
    koruman2 -= 1;
  }
  if (countdown) countdown->setText(platform::num_to_text(koruman2));
  if (aura && koruman == 1) {
    aura->visible = true;
    aura->gotoAndPlay(1);
  }
  if (aura && koruman == rules.warning_tick) aura->gotoAndPlay(ShieldAura::kWarning);
  // True comes only on the end tick; the level then clears ss and stops the timer.
  if (koruman < rules.end_tick) return false;
  if (aura) aura->visible = false;
  if (panel) panel->visible = false;
  reset();
  return true;
}

// Parts are looked up afresh each tick; with one missing, the count still runs and the shield
// still ends.
bool Shield::tick(platform::DisplayObject* fairy, const platform::DisplayObject& level) {
  auto aura = fairy ? std::dynamic_pointer_cast<platform::MovieClip>(fairy->find("haremc")) : nullptr;
  auto kgos = level.find("kgos");
  auto text = kgos ? platform::findText(*kgos, "gerisay_txt") : nullptr;
  return tick(aura.get(), kgos.get(), text.get());
}

ShieldAura::ShieldAura() {
  // The glow loops within its own part; the warning loops after it.
  addFrameScript(kWarning - 1, [this] { gotoAndPlay(1); });
  addFrameScript(kLastFrame, [this] { gotoAndPlay(kWarning); });
}

}  // namespace levels::runner
