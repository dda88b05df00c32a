/*
 * Lays out waves of stones, stars and a stick above the screen and lets them fall until the unseen
 * marker reaches the bottom, which brings the next wave. The level's WaveRules row steers both the
 * layout and the mover. Root `deg2` picks the speeds of stones and stick; the layout does not draw
 * it, so whoever starts a wave does. The columns a level 4 layout writes to the root are read back
 * on each mover tick as the centres of the zig-zag.
 */
#include "levels/stonefall/falling_waves.h"

#include <cmath>
#include <string>

#include "platform/random.h"
#include "shell/anasahne.h"

namespace levels::stonefall {
namespace {

// Stones 1 to 7 by speed set.
constexpr double kStoneSpeed[3][kWaveStones + 1] = {
    {0, 10, 5, 7, 8, 9, 10, 5},
    {0, 6, 8, 9, 5, 10, 7, 5},
    {0, 8, 5, 7, 9, 10, 5, 9},
};
constexpr double kStickSpeed[3] = {5, 7, 9};
constexpr double kStarSpeed[kStars + 1] = {0, 5, 6, 7, 8, 9, 10};

// Odd stones 1, 3, 5, 7 (index 0 to 3) by speed set.
constexpr ZigZag kZigZag[3][4] = {
    {{6, 7, 200}, {8, 10, 240}, {6, 7, 180}, {5, 6, 250}},
    {{6, 5, 280}, {5, 6, 180}, {6, 7, 180}, {6, 7, 180}},
    {{6, 5, 180}, {4, 4, 180}, {5, 5, 220}, {5, 6, 200}},
};

constexpr Layout kLayouts3[7] = {
    {{0, 100, 0, 0, 0, 0, 0, 500}},          {{0, 300, 600, 0, 0, 0, 0, 0}},
    {{0, 200, 400, 600, 0, 0, 0, 0}},        {{0, 150, 300, 450, 600, 0, 0, 0}},
    {{0, 100, 200, 350, 500, 700, 0, 0}},    {{0, 100, 220, 340, 460, 580, 620, 0}},
    {{0, 90, 180, 270, 390, 470, 580, 730}},
};

// A 0 after the unused first entry leaves a stone out: in the first layout stones 3 and 5 sit the
// wave out.
constexpr Layout kLayouts4[7] = {
    {{0, 90, 180, 0, 390, 0, 580, 730}}, {{0, 0, 220, 340, 0, 580, 620, 0}}, {{0, 100, 0, 0, 500, 700, 0, 0}},
    {{0, 150, 300, 450, 600, 0, 0, 0}},  {{0, 200, 400, 600, 0, 0, 0, 0}},   {{0, 300, 600, 0, 0, 0, 0, 0}},
    {{0, 100, 0, 0, 0, 0, 0, 500}},
};

const WaveRules kRules3{.level = 3,
                        .park_y = -960,
                        .park_stick_y = true,
                        .start_spread = 960,
                        .stick_spread = 860,
                        .layouts = kLayouts3,
                        .stone_line = 1940,
                        .stick_line = 1940,
                        .star_line = {0, 1940, 1940, 1940, 1940, 1940, 1940}};
const WaveRules kRules4{.level = 4,
                        .park_y = -500,
                        .start_spread = 500,
                        .stick_spread = 400,
                        .layouts = kLayouts4,
                        .writes_columns = true,
                        .stone_line = 1480,
                        .stick_line = 1480,
                        .star_line = {0, 1480, 1940, 1480, 1940, 1480, 1480},
                        .zigzag = true};

double* column_field(shell::Anasahne& r, int stone) {
  double* f[kWaveStones + 1] = {nullptr, &r.tas1x, &r.tas2x, &r.tas3x, &r.tas4x, &r.tas5x, &r.tas6x, &r.tas7x};
  return f[stone];
}

}  // namespace

// With n 6 the result is 0 to 6, seven values, and for an even draw 0 and 6 come half as often as
// the others.
double random_rounded(double n) { return std::floor(platform::random01() * n + 0.5); }
double random_floor(double n) { return std::floor(platform::random01() * n); }

const WaveRules& wave_rules(int level) { return level == 4 ? kRules4 : kRules3; }

double stone_speed(int set, int stone) { return kStoneSpeed[set][stone]; }
double stick_speed(int set) { return kStickSpeed[set]; }
double star_speed(int star) { return kStarSpeed[star]; }
// Stones 1, 3, 5 and 7 give rows 0, 1, 2 and 3; an even stone would get its lower neighbour's row,
// so the mover skips those first.
const ZigZag& zigzag(int set, int stone) { return kZigZag[set][(stone - 1) / 2]; }

int speed_set(shell::Anasahne& root) {
  const platform::Var& d = root.deg2;
  if (!d.isNumber()) return 0;
  double v = d.number();
  return v == 1 ? 1 : v == 2 ? 2 : 0;
}

// ---- the container ----

platform::DisplayObject* FallingObjects::stone(int n) const { return getChildByName("tas" + std::to_string(n)).get(); }
platform::DisplayObject* FallingObjects::star(int n) const { return getChildByName("star" + std::to_string(n)).get(); }
platform::DisplayObject* FallingObjects::stick() const { return getChildByName("cubuks").get(); }
platform::DisplayObject* FallingObjects::marker() const { return getChildByName("sinirmc").get(); }

// Only the position changes: an object that was shown stays shown, so a caller that wants it
// hidden does that itself.
void FallingObjects::park(platform::DisplayObject* o) const {
  if (!o) return;
  o->x = kOut;
  o->y = rules_.park_y;
}

void FallingObjects::setup() {
  for (int n = 1; n <= kAllStones; ++n)
    if (auto* s = stone(n)) s->visible = false;
  for (int n = 1; n <= kStars; ++n)
    if (auto* s = star(n)) s->visible = false;
  if (auto* s = stick()) s->visible = false;
}

// The draw adds 0 to 98 px, in level 3 from y -960 up to -1058, so that the objects of a wave do
// not come in one line.
double FallingObjects::startHeight() const { return -(rules_.start_spread + random_floor(99)); }

void FallingObjects::oyun3fonk() {
  auto& root = root_;
  // 1. Everything out of play.
  for (int n = 1; n <= kAllStones; ++n) park(stone(n));
  for (int n = 1; n <= kStars; ++n) park(star(n));
  if (auto* s = stick()) {
    s->x = kOut;
    // Level 4 leaves the height alone: there the stick falls on from where it was, out at x -1000,
    // until it passes its line or is offered again.
    if (rules_.park_stick_y) s->y = rules_.park_y;
  }
  // The marker is the wave's clock: parking it gives the new wave its full length, also when play
  // continues in the middle of one.
  park(marker());

  // 2. The draws: a layout and a star count of 1 to 6.
  const Layout& layout = rules_.layouts[int(random_rounded(6))];
  int stars = int(random_rounded(5)) + 1;

  // 3. A stick only for a fairy that holds none.
  if (auto* s = stick(); s && root.cubukac == 0) {
    s->visible = true;
    s->x = random_floor(601) + 100;
    // From y -100 up to -960 in level 3 or -500 in level 4, so the stick can arrive well ahead of
    // the stones.
    s->y = -(random_floor(rules_.stick_spread + 1) + 100);
  }

  // 4. The layout's stones at their columns, the others hidden.
  for (int n = 1; n <= kWaveStones; ++n) {
    double column = layout.column[n];
    // Left-out stones are written too, as 0, so no column of the last wave stays behind in the
    // root.
    if (rules_.writes_columns) *column_field(root_, n) = column;
    auto* s = stone(n);
    if (!s) continue;
    s->visible = column != 0;
    if (column == 0) continue;
    s->x = column;
    s->y = startHeight();
  }

  // 5. The stars, each at a column and a height of its own.
  for (int n = 1; n <= kStars; ++n) {
    auto* s = star(n);
    if (!s) continue;
    // Stars join in number order: a count of 3 shows stars 1 to 3.
    s->visible = n <= stars;
    if (n > stars) continue;
    s->x = random_rounded(750);
    s->y = startHeight();
  }
}

// ---- the mover ----

void move_objects(shell::Anasahne& root, FallingObjects& c, StoneSteps* steps) {
  const WaveRules& rules = c.rules();
  int set = speed_set(root);
  const double* columns[kWaveStones + 1] = {nullptr,     &root.tas1x, &root.tas2x, &root.tas3x,
                                            &root.tas4x, &root.tas5x, &root.tas6x, &root.tas7x};

  for (int n = 1; n <= kWaveStones; ++n) {
    auto* s = c.stone(n);
    if (!s) continue;
    s->y += stone_speed(set, n);
    if (!rules.zigzag || !steps || n % 2 == 0) continue;
    // Turn right near the column, left at the turn distance, else keep on.
    const ZigZag& z = zigzag(set, n);
    double col = *columns[n];
    double& step = steps->zikzak[n];
    // With column 150 and the zig-zag 6, 7, 200 a stone goes right by 6 until x 354 lies within
    // 350 to 390, then left by 7 until x 165 lies within 130 to 170, and right again. Between the
    // two zones the last step stays in force. Each zone is 40 px wide, more than the largest step
    // of 10, so a stone cannot jump over one.
    if (s->x >= col - 20 && s->x <= col + 20) step = z.right;
    else if (s->x >= col + z.turn && s->x <= col + z.turn + 40) step = -z.left;
    s->x += step;
  }
  if (auto* s = c.stick()) s->y += stick_speed(set);
  for (int n = 1; n <= kStars; ++n)
    if (auto* s = c.star(n)) s->y += star_speed(n);
  // The marker's speed does not depend on the speed set, so a fast wave lasts as long as a slow
  // one.
  if (auto* m = c.marker()) m->y += kMarkerSpeed;

  // Recycling: what has fallen far below the stage goes back out of play.
  if (auto* s = c.stick(); s && s->y >= rules.stick_line) {
    // A stick can pass its line before the wave ends: from y -100 at 9 a tick it reaches 1940
    // after 227 of level 3's 288 ticks.
    s->x = kOut;
    s->y = rules.park_y;
  }
  for (int n = 1; n <= kWaveStones; ++n) {
    auto* s = c.stone(n);
    if (!s || s->y < rules.stone_line) continue;
    c.park(s);
    // At x -1000 neither turning zone applies, so a step left at 6 would carry the parked stone
    // back onto the stage within 167 ticks.
    if (steps) steps->zikzak[n] = 0;
  }
  for (int n = 1; n <= kStars; ++n)
    if (auto* s = c.star(n); s && s->y >= rules.star_line[n]) s->y = rules.park_y;

  // The marker at the bottom: the next wave, with a new speed set.
  auto* m = c.marker();
  // Tested last, so the new wave makes its first move on the next tick, with the new speed set.
  if (m && m->y >= kWaveEnd) {
    root.deg2 = random_rounded(2);
    c.oyun3fonk();
    if (steps) *steps = StoneSteps{};  // a stone left out of the wave stays parked
  }
}

}  // namespace levels::stonefall
