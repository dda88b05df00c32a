// Jumping the stones of the two runner levels, as a player times it: a single
// press clears a small stone when it falls within a window of at least 200 ms,
// a big stone is never cleared by one press, and the double press (the second
// 100 ms after the first) clears a big one within a fair window too.
#include <gtest/gtest.h>

#include <string>

#include "levels/frame/install.h"
#include "levels/frame/level_frame.h"
#include "levels/runner/install.h"
#include "levels/runner/level2.h"
#include "platform/random.h"
#include "support/game_world.h"

namespace runnertest {
namespace {

using levels::SceneState;

constexpr double kTick = 25;           // ms: the stone ticks and the frames
constexpr int kArrives = 40;           // ticks until the stone reaches the fairy
constexpr int kFirst = 8, kLast = 56;  // the press ticks tried
constexpr int kDoubleGap = 4;          // ticks between the two presses of a double jump

struct Stone {
  int level;
  const char* name;
  bool big;
  double ground = 0;  // level 2: the bank's x under the fairy as the stone comes (0: as it lies)
};

const Stone kStones[] = {
    {1, "en1", false},      {1, "en3", false}, {1, "en2", true}, {1, "en4", true},        {2, "en1", false},
    {2, "en2", false},      {2, "en3", true},  {2, "en6", true}, {2, "en1", false, 2150},  // the lowest bank: the fairy
                                                                                           // starts from lower down
    {2, "en3", true, 1350},  // the highest bank: a single jump lifts her highest over the stone
};

void PrintTo(const Stone& s, std::ostream* os) { *os << "level " << s.level << " " << s.name << " " << s.ground; }

struct JumpWindows : ::testing::TestWithParam<Stone>, testsupport::GameWorld {
  levels::LevelFrame* level = nullptr;

  void SetUp() override {
    platform::seed_random(2);
    buildWorld(R"(<object name="o1l1" class="o1level1_75" scenes="4"/>
        <object name="o1l2" class="o1l2_154" scenes="5"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>)",
               "", [this](shell::Anasahne& r) {
                 install_level_frame(library, r);
                 install_runner(library, r);
               });
  }
  void TearDown() override { tearDownWorld(); }

  bool two() const { return GetParam().level == 2; }
  platform::DisplayPtr at(const std::string& path) const { return level->find(path); }
  platform::DisplayPtr box() const { return at(two() ? "basamak.lumoic.lumok" : "lumo.lumok"); }
  platform::DisplayPtr row() const { return at(two() ? "tas" : "taslardizimc"); }
  void press(const char* path) {
    platform::Point c = at(path)->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerUp(1, c.x, c.y);
  }
  // One tick; level 2's crows stay at home.
  void tick() {
    if (two()) {
      auto* l2 = static_cast<levels::runner::Level2*>(level);
      l2->kargaveri = l2->kargaveri2 = 0;
    }
    stage.advanceBy(kTick);
  }

  // A fresh attempt walking at its settled speed, the stone kArrives ticks
  // away; the first press after `press_at` ticks, a second one `second`
  // ticks later (0: none). True when the stone passed without a hit.
  bool cleared(int press_at, int second) {
    const Stone& s = GetParam();
    const auto* r = levels::level_row(s.level);
    root->gotoScene(2);
    root->can = 4;
    root->gotoScene(r->scene);
    level = root->childAs<levels::LevelFrame>(r->instance).get();
    press("startbtn.basla");
    platform::Point c = at("ileri")->stageBounds().centre();
    stage.pointerMove(1, c.x, c.y);
    stage.pointerMove(1, 400, 200);
    for (int i = 0; i < 100; ++i) tick();  // the speeds are measured in the first two seconds
    double step = two() ? 6 : 6.5;
    if (two() && s.ground != 0) {
      // The bank so that the ground under the fairy's probe is `ground` as the stone comes.
      auto bank = at("basamak.taban");
      bank->x = (130 + 20) - (s.ground - 6.25 * kArrives);
    }
    for (int i = 0; i < 12; ++i) tick();  // she stands on that bank
    auto stone = row()->getChildByName(s.name);
    platform::Rect b = box()->stageBounds(), st = stone->stageBounds();
    row()->x += b.right() + step * kArrives - st.x;
    for (int t = 0; t < kArrives + 40; ++t) {
      if (t == press_at || (second > 0 && t == press_at + second)) press("zipla");
      tick();
      if (level->state() != SceneState::sceneRunning) return false;
    }
    return stone->stageBounds().right() < box()->stageBounds().x;
  }
  // The longest run of press ticks that clear the stone, in ms.
  double window(int second) {
    int run = 0, best = 0;
    for (int k = kFirst; k <= kLast; ++k) {
      run = cleared(k, second) ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best * kTick;
  }
};

TEST_P(JumpWindows, OnePressForSmallStonesTwoForBigOnes) {
  if (GetParam().big) {
    EXPECT_EQ(window(0), 0) << "one press never clears a big stone";
    EXPECT_GE(window(kDoubleGap), 200);
  } else {
    EXPECT_GE(window(0), 200);
  }
}

INSTANTIATE_TEST_SUITE_P(RunnerStones, JumpWindows, ::testing::ValuesIn(kStones), [](const auto& p) {
  return "Level" + std::to_string(p.param.level) + "_" + p.param.name +
         (p.param.ground != 0 ? "_bank" + std::to_string(int(p.param.ground)) : "");
});

}  // namespace
}  // namespace runnertest
