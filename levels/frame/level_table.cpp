/*
 * Holds one constant row per level and finds it by number or by class name. The rows give the
 * level frame its numbers, clip names and rule choices; a field that a row leaves out keeps its
 * default from the header, so level 8, which sets no `second_panel`, has one end panel. Level n
 * sits in scene n + 3 and leads to scene n + 4, except level 8, which leads to scene 3. The clocks
 * outlast the limits: 9 minutes are 540 one-second ticks out of 7200.
 */
#include "levels/frame/level_table.h"

#include <cstring>

namespace levels {
namespace {

// Levels 1 and 2 spell the banner with the dotted capital İ and the others with the plain I, so
// the two strings are not interchangeable.
constexpr const char* kAdLoadingDotted = "AD LOADİNG!!!!";
constexpr const char* kAdLoading = "AD LOADING!!!!";

// Walks: levels 1 and 2 walk right out of the stage, 3 and 4 fly up, 5 to 7
// fly left, level 8 walks to the book and carries it off.
constexpr WalkLeg kWalkL1{.clip = "lumoson", .dx = 4, .until = 870, .rest = 850};
// Comes to rest at 890, 40 beyond its mark of 850, while level 1 is set back from 870 to 850.
constexpr WalkLeg kWalkL2{.clip = "lumoson", .dx = 4, .until = 850, .rest = 890};
// `dy` is set, so `until` and `rest` are y values here.
constexpr WalkLeg kWalkUp{.clip = "lumo3son", .dy = -4, .until = -320, .rest = -320};
constexpr WalkLeg kWalkLeft{.clip = "lumo5son", .dx = -6, .until = -400, .rest = -400};
// The first of two legs. Steps of 3 can overshoot the mark, say from 161 to 158, and `rest` then
// puts the clip at exactly 160.
constexpr WalkLeg kWalkL8a{.clip = "lumoson", .dx = -3, .until = 160, .rest = 160};
constexpr WalkLeg kWalkL8b{.clip = "lumosonkitap", .dx = 3, .until = 900, .rest = 950};
// Fills the second slot of levels 1 to 7.
constexpr WalkLeg kNoLeg{};

// Shared by levels 1 to 7. The text has to match the name in the table of panels.cpp, under which
// the panel class is registered.
constexpr const char* kEndPanel = "levelbitis2_131";

// Levels 1 and 2 run on a 9-minute clock of 7200 ticks, 3 to 8 on a
// 15-minute one of 10000.
const LevelRow kRows[8] = {
    {.level = 1,
     .scene = 4,
     .instance = "o1l1",
     .class_name = "o1level1_75",
     .tally_class = "puanhesap_140",
     .end_panel_class = kEndPanel,
     .clock_repeat = 7200,
     .limit_minutes = 9,
     .curtain = "maskebtn",
     .hit_notice = HitNotice::fall,
     .loading_eng = kAdLoadingDotted,
     .rules = RootRules::firstLevel,
     .jump_fields = true,
     .limit_clears_lumofirst = true,
     .walk = {kWalkL1, kNoLeg},
     .second_panel = "levelsonu2",
     .next_scene = 5,
     .end_writes_clock = true},
    {.level = 2,
     .scene = 5,
     .instance = "o1l2",
     .class_name = "o1l2_154",
     .tally_class = "puanhesap2_164",
     .end_panel_class = kEndPanel,
     .clock_repeat = 7200,
     .limit_minutes = 9,
     .curtain = "maskebtn",
     .hit_notice = HitNotice::fall,
     .loading_eng = kAdLoadingDotted,
     .restart = Restart::viaScene,
     .restart_scene = 18,
     .jump_fields = true,
     .limit_clears_lumofirst = true,
     .walk = {kWalkL2, kNoLeg},
     .second_panel = "levelsonu2",
     .next_scene = 6,
     .end_writes_clock = true},
    {.level = 3,
     .scene = 6,
     .instance = "level3",
     .class_name = "lev3_165",
     .tally_class = "puanhesap3_193",
     .end_panel_class = kEndPanel,
     .clock_repeat = 10000,
     .limit_minutes = 15,
     .curtain = "perdebtn",
     .hit_notice = HitNotice::burst,
     .loading_eng = kAdLoading,
     .exit_stops_timers = true,
     .replay_zeroes_on_exit = true,
     .jump_fields = true,
     .limit_clears_lumofirst = true,
     .walk = {kWalkUp, kNoLeg},
     .second_panel = "levelsonu3",
     .next_scene = 7},
    {.level = 4,
     .scene = 7,
     .instance = "level4",
     .class_name = "level4_194",
     .tally_class = "puanhesap4_199",
     .end_panel_class = kEndPanel,
     .clock_repeat = 10000,
     .limit_minutes = 15,
     .curtain = "perdebtn",
     .hit_notice = HitNotice::burst,
     .loading_eng = kAdLoading,
     .exit_stops_timers = true,
     .jump_fields = true,
     .limit_clears_lumofirst = true,
     .walk = {kWalkUp, kNoLeg},
     .second_panel = "levelsonu3",
     .next_scene = 8},
    {.level = 5,
     .scene = 8,
     .instance = "level5",
     .class_name = "level5_200",
     .tally_class = "puanhesap5_239",
     .end_panel_class = kEndPanel,
     .clock_repeat = 10000,
     .limit_minutes = 15,
     .curtain = "perdebtn",
     .hit_notice = HitNotice::atOnce,
     .loading_eng = kAdLoading,
     .exit_stops_timers = true,
     .walk = {kWalkLeft, kNoLeg},
     .second_panel = "levelsonu3",
     .next_scene = 9},
    {.level = 6,
     .scene = 9,
     .instance = "level6",
     .class_name = "level6_240",
     .tally_class = "puanhesap6_249",
     .end_panel_class = kEndPanel,
     .clock_repeat = 10000,
     .limit_minutes = 15,
     .curtain = "perdebtn",
     .hit_notice = HitNotice::atOnce,
     .loading_eng = kAdLoading,
     .exit_stops_timers = true,
     .walk = {kWalkLeft, kNoLeg},
     .second_panel = "levelsonu3",
     .next_scene = 10},
    {.level = 7,
     .scene = 10,
     .instance = "level7",
     .class_name = "level7_250",
     .tally_class = "puanhesap7_275",
     .end_panel_class = kEndPanel,
     .clock_repeat = 10000,
     .limit_minutes = 15,
     .curtain = "perdebtn",
     .hit_notice = HitNotice::atOnce,
     .loading_eng = kAdLoading,
     .exit_stops_timers = true,
     .walk = {kWalkLeft, kNoLeg},
     .second_panel = "levelsonu3",
     .next_scene = 11},
    {.level = 8,
     .scene = 11,
     .instance = "level8",
     .class_name = "level8_276",
     .tally_class = "puanhesap8_316",
     .end_panel_class = "levelbitis8sonu_315",
     .clock_repeat = 10000,
     .limit_minutes = 15,
     .curtain = "maskebtn",
     .hit_notice = HitNotice::fall,
     .loading_eng = kAdLoading,
     .restart = Restart::viaScene,
     .restart_scene = 19,
     .exit_stops_timers = true,
     .jump_fields = true,
     .walk = {kWalkL8a, kWalkL8b},
     .end_exit_by_language = false,
     .next_scene = 3},
};

}  // namespace

// Row n - 1 holds level n, so the rows must stay in level order: 5 gives kRows[4], while 0 and 9
// give null. The pointer leads into the static table and stays good for the whole run.
const LevelRow* level_row(int level) { return level >= 1 && level <= 8 ? &kRows[level - 1] : nullptr; }

// Compares the text and not the pointers, so a name held elsewhere matches too. The name must not
// be null, and the first match wins, so each row needs a class name of its own.
const LevelRow* level_row_of_class(const char* class_name) {
  // Taken by reference, so the address returned is that of the table's row and not of a loop copy.
  for (const auto& r : kRows)
    if (std::strcmp(r.class_name, class_name) == 0) return &r;
  return nullptr;
}

}  // namespace levels
