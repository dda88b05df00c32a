// What the eight level scenes do differently around their play, as one row
// per level. The frame (level_frame.cpp) reads its row wherever the levels
// part ways; everything not in the row is the same on every level.
#pragma once

namespace levels {

// How a hit reaches the root's life-lost notice.
enum class HitNotice {
  fall,    // the fairy's fall clip ends and calls the frame's notice()
  burst,   // the fairy-hit burst ends and calls it
  atOnce,  // the frame calls it inside hit()
};

// Score and lives rules of level 1 against those of levels 2 to 8.
enum class RootRules {
  firstLevel,  // start: `puan` 0; exit: `puan` - `puanic`; music stopped on exit
  laterLevel,  // start: `reklamsay` 0, `can` 0 -> 4; exit: `puan` = `puantut`; music flag
};

// A game-over restart: in place, or by entering the level again through a
// pass-through scene.
enum class Restart { inPlace, viaScene };

// A stretch of the end walk: `clip` moves (dx, dy) a frame until its x (or y,
// when dy is set) has passed `until`; then it is put at `rest` on that axis.
struct WalkLeg {
  const char* clip = nullptr;
  double dx = 0, dy = 0;
  double until = 0;
  double rest = 0;
};

struct LevelRow {
  int level = 0;                     // 1 to 8
  int scene = 0;                     // root scene 4 to 11
  const char* instance = nullptr;    // root child
  const char* class_name = nullptr;  // the level clip's class
  const char* tally_class = nullptr;
  const char* end_panel_class = nullptr;  // `levelsonu`
  int clock_repeat = 0;                   // ticks of the 1-second clock `zaman`
  int limit_minutes = 0;                  // the time limit: 9 or 15
  const char* curtain = nullptr;          // `maskebtn` or `perdebtn`
  HitNotice hit_notice = HitNotice::fall;
  double offer_below = 2;             // the offer shows while `reklamsay` is below this
  const char* loading_eng = nullptr;  // the banner while the rewarded advert loads
  RootRules rules = RootRules::laterLevel;
  Restart restart = Restart::inPlace;
  int restart_scene = 0;               // with Restart::viaScene: 18 or 19
  bool exit_stops_timers = false;      // and hides the curtain
  bool replay_zeroes_on_exit = false;  // exit: `puan` 0 on a map replay of a passed level
  bool jump_fields = false;            // start, continue, exit set root `ziplama`, `ziplanmis` 0
  bool limit_clears_lumofirst = false;
  WalkLeg walk[2] = {};                // the second leg's clip is null for a one-stage walk
  bool end_exit_by_language = true;    // false: both exit buttons stay hidden at the end
  const char* second_panel = nullptr;  // null: one end panel
  int next_scene = 0;                  // after the second end panel (level 8: scene 3, `mapac` 1)
  bool end_writes_clock = false;       // the runners' level end writes the clock in plain digits
};

// Levels 1 to 8; null for any other number.
const LevelRow* level_row(int level);
// The row of a level clip class, or null.
const LevelRow* level_row_of_class(const char* class_name);

}  // namespace levels
