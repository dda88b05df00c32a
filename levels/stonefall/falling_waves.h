// What falls in levels 3 and 4: the container `oyun3tas` with its nine
// stones, six stars, the magic-stick pickup and the unseen wave marker, the
// wave layout `oyun3fonk`, and the mover that lets everything fall.
//
// Positions inside the container are stage positions (it stands at (0, 0)
// while play runs). Nothing is ever created or removed: an object out of play
// is parked at x -1000, and the next wave places it again. Every object moves
// every mover tick, shown, hidden or parked, so a wave lasts exactly as long
// as its marker needs to fall from the park height to y 480 at 5 a tick
// (288 ticks in level 3, 196 in level 4), whatever the player catches or
// breaks. The speed set of a wave is root `deg2`.
//
// Level 4 differs in its park height, its start heights, its layouts, the
// columns it writes to root `tas1x` ... `tas7x`, its recycling lines and the
// sideways zig-zag of its odd stones; one row of WaveRules each.
#pragma once

#include "platform/clip.h"
#include "shell/scripted.h"

namespace levels::stonefall {

inline constexpr int kWaveStones = 7;  // waves use stones 1 to 7; 8 and 9 never move
inline constexpr int kAllStones = 9;
inline constexpr int kStars = 6;
inline constexpr double kOut = -1000;    // x of an object out of play
inline constexpr double kWaveEnd = 480;  // the marker's y that brings the next wave

// random x n, rounded to the nearest whole number, halves up.
double random_rounded(double n);
// floor(random x n): 0 to n - 1.
double random_floor(double n);

// Stone columns of one layout; 0: the stone is not in the wave.
struct Layout {
  double column[kWaveStones + 1];  // index 1 to 7
};

// A zig-zag of an odd stone in level 4: right step, left step, turn distance.
struct ZigZag {
  double right, left, turn;
};

struct WaveRules {
  int level = 0;
  double park_y = 0;                // -960 / -500: stones, stars and the marker out of play
  bool park_stick_y = false;        // level 3 also parks the stick's height
  double start_spread = 0;          // stones and stars start at -(park + floor(random x 99))
  double stick_spread = 0;          // the stick starts at -(floor(random x (spread + 1)) + 100)
  const Layout* layouts = nullptr;  // seven, drawn by random x 6 rounded
  bool writes_columns = false;      // root tas1x ... tas7x
  // Mover: recycling lines.
  double stone_line = 0, stick_line = 0;
  double star_line[kStars + 1] = {};
  bool zigzag = false;  // stones 1, 3, 5 and 7 move sideways
};

const WaveRules& wave_rules(int level);  // 3 or 4

// Fall speeds per mover tick by speed set (root `deg2`, 0 to 2).
double stone_speed(int set, int stone);
double stick_speed(int set);
double star_speed(int star);
inline constexpr double kMarkerSpeed = 5;
// The zig-zag of odd stone 1, 3, 5 or 7 in a speed set.
const ZigZag& zigzag(int set, int stone);
// Root `deg2` as a speed set: 0 to 2 (nothing yet or out of range: 0).
int speed_set(shell::Anasahne& root);

// The container `oyun3tas` (classes `taslevel3mc_179` and `taslevel4mc_197`).
class FallingObjects : public platform::MovieClip, public shell::Scripted {
 public:
  static constexpr const char* kClass3 = "taslevel3mc_179";
  static constexpr const char* kClass4 = "taslevel4mc_197";

  FallingObjects(shell::Anasahne& root, const WaveRules& rules) : root_(root), rules_(rules) {}
  const WaveRules& rules() const { return rules_; }

  // The first frame: every stone, star and the stick pickup hidden.
  void setup() override;
  // Lays out a new wave: parks everything, draws a layout and a star count,
  // offers a stick while root `cubukac` is 0, places everything above the screen.
  void oyun3fonk();

  platform::DisplayObject* stone(int n) const;  // tas1 ... tas9
  platform::DisplayObject* star(int n) const;   // star1 ... star6
  platform::DisplayObject* stick() const;       // cubuks
  platform::DisplayObject* marker() const;      // sinirmc
  // An object out of play at (-1000, park height).
  void park(platform::DisplayObject* o) const;

 private:
  shell::Anasahne& root_;
  double startHeight() const;
  const WaveRules& rules_;
};

// The sideways steps of stones 1 to 7 (level 4's `zikzak1` ... `zikzak7`).
struct StoneSteps {
  double zikzak[kWaveStones + 1] = {};  // index 1 to 7
};

// One tick of the mover `kaydirfonk`: everything falls by the wave's speed
// set, odd stones zig-zag (level 4), what passed its line is recycled, and a
// marker at the bottom brings the next wave with a new speed set.
void move_objects(shell::Anasahne& root, FallingObjects& c, StoneSteps* steps);

}  // namespace levels::stonefall
