// What the runner levels share around their fairy: scenery layers that scroll
// and wrap, the star row's stars, the hazards' step picked by the measured
// tick rate, and the shield with its aura and countdown.
//
// A runner level counts how many game ticks the device really delivered in
// its first clock seconds; a slow device gets larger hazard steps so that the
// hazards still come at the pace the level was laid out for.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/clip.h"
#include "platform/text.h"

namespace levels::runner {

// A scenery layer moves `step` px left; wrapLayer puts it back to x 0 once it
// has moved a whole period (its drawing repeats after `period` px).
void scrollLayer(platform::DisplayObject* layer, double step);
void wrapLayer(platform::DisplayObject* layer, double period);

// Hides each visible star `prefix`1 … `prefix``count` of `row` that touches
// `fairy` and says how many it took.
int collectStars(const platform::DisplayObject& row, std::string_view prefix, int count,
                 const platform::DisplayObject& fairy);

// Whether `under`'s descendant at `path` touches `box` (stage coordinates;
// the fairy's hit box, made once for many tests).
bool touchesBox(const platform::DisplayObject* under, std::string_view path, const platform::Rect& box);

// The forward button walks when a pointer comes over it. A press on it counts
// as coming over it too (a mouse that already rests there), once: a finger
// that lands on it brings its over at the same instant, and that press is not
// a second walk.
void wireForward(platform::DisplayObject& button, std::function<void()> walk);

// Shows or hides the three controls: forward `ileri`, back `geri`, jump `zipla`.
void showControls(platform::DisplayObject& level, bool shown);

// One band of hazard steps: from this measured rate up, walking and standing.
struct RateStep {
  double min_rate;
  double walking, standing;
};
// The first band (highest first) whose min_rate the rate reaches; the last
// band catches every rate.
double stepForRate(std::span<const RateStep> bands, double rate, bool walking);

struct ShieldRules {
  int end_tick = 0;      // the shield ends on this tick
  int warning_tick = 0;  // the aura plays its warning from frame 41
  int countdown = 0;     // the countdown panel's first number
};

// The shield's counts: `koruman` ticks since the pickup, `koruman1` ticks
// within a countdown step of 25, `koruman2` the number shown.
struct Shield {
  explicit Shield(const ShieldRules& r) : rules(r), koruman2(r.countdown) {}
  const ShieldRules& rules;
  double koruman = 0, koruman1 = 0, koruman2;

  void resetSubCounts() {
    koruman1 = 0;
    koruman2 = rules.countdown;
  }
  void reset() {
    koruman = 0;
    resetSubCounts();
  }
  // One shield tick (`korumaf`): true on the tick that ends the shield, which
  // hides the aura and the panel and sets the counts back.
  bool tick(platform::MovieClip* aura, platform::DisplayObject* panel, platform::TextField* countdown);
  // The same on a level's parts: the aura `haremc` of `fairy` (may be null),
  // the panel `kgos` and its `gerisay_txt`.
  bool tick(platform::DisplayObject* fairy, const platform::DisplayObject& level);
};

// The aura around the shielded fairy (`haremc`): frames 1 to 40 glow in a
// loop, frames 41 on blink in a loop as the warning that the shield ends.
class ShieldAura : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "haremc_runner";
  static constexpr int kWarning = 41;
  static constexpr int kLastFrame = 80;  // the drawing's last frame
  ShieldAura();
};

}  // namespace levels::runner
