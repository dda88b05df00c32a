#include "levels/frame/level_table.h"

#include <cstring>

namespace levels {
namespace {

constexpr const char* kAdLoadingDotted = "AD LOADİNG!!!!";
constexpr const char* kAdLoading = "AD LOADING!!!!";

// Walks: levels 1 and 2 walk right out of the stage, 3 and 4 fly up, 5 to 7
// fly left, level 8 walks to the book and carries it off.
constexpr WalkLeg kWalkL1{"lumoson", 4, 0, 870, 850};
constexpr WalkLeg kWalkL2{"lumoson", 4, 0, 850, 890};
constexpr WalkLeg kWalkUp{"lumo3son", 0, -4, -320, -320};
constexpr WalkLeg kWalkLeft{"lumo5son", -6, 0, -400, -400};
constexpr WalkLeg kWalkL8a{"lumoson", -3, 0, 160, 160};
constexpr WalkLeg kWalkL8b{"lumosonkitap", 3, 0, 900, 950};
constexpr WalkLeg kNoLeg{};

using R = RootRules;
using H = HitNotice;

const LevelRow kRows[8] = {
    {1, 4, "o1l1", "o1level1_75", "puanhesap_140", "levelbitis2_131", 7200, 9, "maskebtn", H::fall, 2,
     kAdLoadingDotted, R::firstLevel, Restart::inPlace, 0, false, false, true, true, {kWalkL1, kNoLeg}, true,
     "levelsonu2", 5, true},
    {2, 5, "o1l2", "o1l2_154", "puanhesap2_164", "levelbitis2_131", 7200, 9, "maskebtn", H::fall, 2,
     kAdLoadingDotted, R::laterLevel, Restart::viaScene, 18, false, false, true, true, {kWalkL2, kNoLeg}, true,
     "levelsonu2", 6, true},
    {3, 6, "level3", "lev3_165", "puanhesap3_193", "levelbitis2_131", 10000, 15, "perdebtn", H::burst, 2,
     kAdLoading, R::laterLevel, Restart::inPlace, 0, true, true, true, true, {kWalkUp, kNoLeg}, true,
     "levelsonu3", 7},
    {4, 7, "level4", "level4_194", "puanhesap4_199", "levelbitis2_131", 10000, 15, "perdebtn", H::burst, 2,
     kAdLoading, R::laterLevel, Restart::inPlace, 0, true, false, true, true, {kWalkUp, kNoLeg}, true,
     "levelsonu3", 8},
    {5, 8, "level5", "level5_200", "puanhesap5_239", "levelbitis2_131", 10000, 15, "perdebtn", H::atOnce, 2,
     kAdLoading, R::laterLevel, Restart::inPlace, 0, true, false, false, false, {kWalkLeft, kNoLeg}, true,
     "levelsonu3", 9},
    {6, 9, "level6", "level6_240", "puanhesap6_249", "levelbitis2_131", 10000, 15, "perdebtn", H::atOnce, 2,
     kAdLoading, R::laterLevel, Restart::inPlace, 0, true, false, false, false, {kWalkLeft, kNoLeg}, true,
     "levelsonu3", 10},
    {7, 10, "level7", "level7_250", "puanhesap7_275", "levelbitis2_131", 10000, 15, "perdebtn", H::atOnce, 2,
     kAdLoading, R::laterLevel, Restart::inPlace, 0, true, false, false, false, {kWalkLeft, kNoLeg}, true,
     "levelsonu3", 11},
    {8, 11, "level8", "level8_276", "puanhesap8_316", "levelbitis8sonu_315", 10000, 15, "maskebtn", H::fall, 2,
     kAdLoading, R::laterLevel, Restart::viaScene, 19, true, false, true, false, {kWalkL8a, kWalkL8b}, false,
     nullptr, 3},
};

}  // namespace

const LevelRow* level_row(int level) { return level >= 1 && level <= 8 ? &kRows[level - 1] : nullptr; }

const LevelRow* level_row_of_class(const char* class_name) {
  for (const auto& r : kRows)
    if (std::strcmp(r.class_name, class_name) == 0) return &r;
  return nullptr;
}

}  // namespace levels
