// Level 2's own rules, driven through its buttons, its timers and its physics
// on a real stage with the game's drawn symbols.
#include <gtest/gtest.h>

#include <string>

#include "levels/frame/install.h"
#include "levels/runner/install.h"
#include "levels/runner/level2.h"
#include "support/game_world.h"
#include "support/probes.h"

namespace runnertest {
namespace {

using levels::SceneState;
using levels::runner::Level2;
using levels::runner::RunnerFairy;
using S = SceneState;

// SetUp enters with an empty nickname. A test that needs another nickname or several fresh
// attempts calls tearDownWorld() and then enter(), which also renews the raw `level` pointer into
// the new world. Game time passes only through ms().
struct Level2Test : ::testing::Test, testsupport::GameWorld {
  Level2* level = nullptr;

  void SetUp() override { enter(""); }
  void TearDown() override { tearDownWorld(); }

  void enter(const std::string& nickname) {
    buildWorld(R"(<object name="o1l2" class="o1l2_154" scenes="5"/>
                  <object name="level3" class="plain" scenes="6"/>
                  <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>)",
               nickname, [this](shell::Anasahne& r) {
                 install_level_frame(library, r);
                 install_runner(library, r);
               });
    // Set before the scene is entered, so the level opens with 2 as the highest level reached; the
    // goal test relies on this when it expects 3.
    root->levels = 2;
    root->gotoScene(5);
    level = root->childAs<Level2>("o1l2").get();
    ASSERT_NE(level, nullptr);
  }
  platform::DisplayPtr at(const std::string& path) const { return level->find(path); }
  double x(const std::string& path) const { return at(path)->x; }
  platform::MovieClip& fairy() const { return *level->fairy(); }
  void press(const std::string& path) { ASSERT_TRUE(testsupport::tap_at(stage, *level, path)); }
  void moveOnto(const std::string& path) {
    platform::Point c = at(path)->stageBounds().centre();
    stage.pointerMove(1, c.x, c.y);
  }
  void ms(double n) { stage.advanceBy(n); }
  // The order matters: forward is reached by moving the pointer onto it, and that counts only once
  // the start panel has been pressed away.
  void walking() {
    press("startbtn.basla");
    ASSERT_EQ(level->state(), S::sceneRunning);
    moveOnto("ileri");
    ASSERT_EQ(level->ilerinbr, 1);
  }
  // Puts a stone of the stone row right on the fairy's hit box.
  void stoneOnFairy(const std::string& stone) {
    auto row = at("tas");
    auto s = row->getChildByName(stone);
    auto box = fairy().find("lumok")->stageBounds();
    // A stone's place is row x plus its own x, so the row is moved until the stone lies 5 px left
    // of the box's centre. With a box at 100, 40 wide, and a stone at 300 in the row, the row goes
    // to -185 and the stone to 115.
    row->x = box.x + box.w / 2 - s->x - 5;
  }
  void crowOnFairy(const std::string& crow) {
    auto box = fairy().find("lumok")->stageBounds();
    // The crows are children of the level, not of the stone row, so their x is set directly.
    at(crow)->x = box.x + box.w / 2;
  }
};

TEST_F(Level2Test, JumpPressesSetTheSpeedAndTheFairyLandsOnTheBank) {
  walking();
  at("tas")->x = 5000;  // no stone on the way
  level->ss = 1;        // nor a crow
  ms(500);
  press("geri");  // the bank stands still under the fairy
  ms(100);
  double rest = fairy().y;
  press("zipla");
  EXPECT_EQ(level->lumoy, -11);
  ms(25 * 6);
  press("zipla");
  EXPECT_EQ(level->lumoy, -15) << "the second press, in the air";
  ms(25 * 2);
  // Read just before the third press, because the speed changes with every tick in the air and the
  // press must leave it exactly as it was.
  double speed = level->lumoy;
  press("zipla");
  EXPECT_EQ(level->lumoy, speed) << "a third press changes no speed";
  EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kJump) << "but restarts the jump";
  ms(25 * 8);
  // y grows downwards, so a smaller y is higher up.
  EXPECT_LT(fairy().y, rest - 120) << "higher than one jump";
  ms(3000);
  EXPECT_NEAR(fairy().y, rest, 2) << "back on the ground";
  EXPECT_EQ(root->ziplama, 0);
}

TEST_F(Level2Test, OfferAfterAHitByWhatHitAndTheAdvertsShown) {
  // The same count decides differently by what hit: at 3 a stone still brings the offer and a crow
  // does not. The stone rows test both sides of its limit, 3 and 4.
  struct Case {
    const char* what;
    double reklamsay;
    bool offer;
  } cases[] = {{"stone", 3, true}, {"crow", 3, false}, {"crow", 1, true}, {"stone", 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.reklamsay));
    // SetUp has already built a world, and each case leaves a lost life behind, so every round
    // starts from a new one.
    tearDownWorld();
    enter("");
    walking();
    root->reklamsay = c.reklamsay;
    root->can = 3;
    if (std::string(c.what) == "stone") stoneOnFairy("en1");
    else crowOnFairy("karga1");
    ms(25);
    EXPECT_EQ(level->state(), S::sceneLifeLost);
    EXPECT_EQ(root->can, 2);
    EXPECT_EQ(at("odulbildirmc")->visible, c.offer);
    EXPECT_EQ(fairy().currentFrame() >= RunnerFairy::kFall, true);
  }
}

TEST_F(Level2Test, StoneAndCrowInOneTickCostOneLifeAndTheFallLeadsToTheNotice) {
  walking();
  stoneOnFairy("en2");
  // Both hazards overlap the box before the same tick; a life taken for each would leave 2 instead
  // of 3.
  crowOnFairy("karga2");
  ms(25);
  EXPECT_EQ(root->can, 3);
  EXPECT_EQ(x("tas"), -8000) << "a stone hit parks the row";
  ms(3000);  // the fall ends and calls the notice
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_TRUE(at("oyunadonmc")->visible);
  press("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), S::sceneRunning);
  EXPECT_EQ(x("tas"), 800);
  EXPECT_EQ(x("karga2"), 850);
  EXPECT_FALSE(level->enterfonktas->running()) << "the game timers wait for forward";
}

TEST_F(Level2Test, BackStopsTheWorldWhileTheStonesComeAtTheStandingStep) {
  walking();
  level->ss = 1;  // no hits: a crow may set off meanwhile
  ms(2100);       // the rates are taken in the second second
  EXPECT_GT(level->enterhafiza, 57);
  EXPECT_GT(level->enterhafiza2, 69);
  press("geri");
  // Taken after the back press, so the next tick alone is measured: star row and bank must not
  // move at all, while the stones come 4 px closer.
  double world = x("basamak.l2star"), bank = x("basamak.taban"), stones = x("tas");
  ms(25);
  EXPECT_EQ(x("basamak.l2star"), world);
  EXPECT_EQ(x("basamak.taban"), bank);
  EXPECT_EQ(stones - x("tas"), 4);
  EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kIdle);
}

TEST_F(Level2Test, CrowCrossesAt12PxAndWaitsAgain) {
  walking();
  // At 311 the crow sets off in the next tick without the long wait; the jump window tests hold
  // the same counter at 0 to keep it at home.
  level->kargaveri = 311;
  ms(25);
  EXPECT_EQ(x("karga1"), 850 - 12);
  at("karga1")->x = -40;
  // Out of the fairy's way: the test is of the crow alone.
  level->ss = 1;
  ms(25);
  EXPECT_EQ(x("karga1"), 850);
}

TEST_F(Level2Test, ShieldRunsOutThroughPause) {
  walking();
  auto pickup = at("basamak.l2star.korumamc");
  auto row = at("basamak.l2star");
  // Cancels the pickup's own offset in the row, which brings it to the fairy's x.
  row->x = fairy().x - pickup->x;
  pickup->y = fairy().y - 50;
  ms(25);
  ASSERT_EQ(level->ss, 1);
  EXPECT_FALSE(pickup->visible);
  press("pse");
  ASSERT_EQ(level->state(), S::scenePaused);
  // Unlike level 1, where pause holds the shield, this one keeps counting: 400 ticks of 25 ms
  // bring the warning, and 200 more are enough to end it.
  ms(25 * 400);
  EXPECT_EQ(level->ss, 1);
  EXPECT_EQ(testsupport::frame_at(fairy(), "haremc") >= 41, true) << "the warning from tick 400";
  ms(25 * 200);
  EXPECT_EQ(level->ss, 0);
  EXPECT_FALSE(at("kgos")->visible);
}

TEST_F(Level2Test, GoalStartsTheWalkOnceAndLeadsOn) {
  tearDownWorld();
  enter("tester");
  root->kulad = "tester";
  walking();
  // One pixel before the goal, so the next step passes it; the row must then stand at exactly
  // -10000, not wherever the step would have ended.
  at("basamak.l2star")->x = Level2::kGoal + 1;
  at("basamak.taban")->x = Level2::kGoal + 1;
  at("karga1")->x = 400;  // a crow in flight and the stones on the way
  level->kargaveri = 311;
  at("tas")->x = -300;
  ms(40);
  EXPECT_EQ(level->state(), S::sceneEndWalk);
  EXPECT_EQ(x("basamak.l2star"), -10000);
  EXPECT_EQ(root->levels, 3);
  // Every frame of the walk keeps the hazards out of view.
  for (int frame = 0; frame < 3; ++frame) {
    // Checked over several frames because a timer still running would move the stones or a crow
    // away from these parking places.
    ms(25);
    EXPECT_EQ(x("tas"), -8000);
    EXPECT_EQ(x("karga1"), 890);
    EXPECT_EQ(x("karga2"), 890);
  }
  ms(8000);
  EXPECT_EQ(level->state(), S::sceneEndPanels);
  EXPECT_EQ(x("lumoson"), 890);
  EXPECT_TRUE(at("puanhesap")->visible);
  EXPECT_FALSE(at("ileri")->visible);
}

}  // namespace
}  // namespace runnertest
