// Levels 5 and 6: drag, bounds and facing, pick-ups, goal, hits, bats.
#include "number_fixture.h"

namespace numberstest {
namespace {

TEST_F(NumberFixture, DragFollowsThePointerAndTheDropShowsRest) {
  enter(5);
  started();
  platform::Point c = fairy().stageBounds().centre();
  stage.pointerDown(1, c.x, c.y);
  EXPECT_EQ(level->lumostrt, 1);
  stage.pointerMove(1, c.x - 300, c.y - 100);
  EXPECT_EQ(fairy().x, 450);
  EXPECT_EQ(fairy().y, 310);
  stage.pointerUp(1, c.x - 300, c.y - 100);
  EXPECT_EQ(level->lumox, 450);
  EXPECT_EQ(level->lumoy, 310);
  EXPECT_EQ(fairy().currentFrame(), 5);
}

// The next tick pulls a fairy past a bound back 10 units inside it, and
// chooses her frame against the drop point (a later match wins).
TEST_F(NumberFixture, BoundsAndFacingAfterTheNextTick) {
  enter(5);
  started();
  clearField();
  level->lumostrt = 1;  // grabbed: the drop point stays
  struct Case {
    double x, y, want_x, want_y;
    int frame;  // 0: unchanged
  } cases[] = {
      {790, 300, 770, 300, 0}, {35, 300, 35, 300, 0},   {400, 455, 400, 440, 0}, {400, 105, 400, 120, 0},
      {405, 305, 405, 305, 1}, {420, 312, 420, 312, 0}, {410, 300, 410, 300, 4}, {390, 300, 390, 300, 3},
      {400, 320, 400, 320, 1}, {400, 280, 400, 280, 2}, {400, 300, 400, 300, 5},
  };
  for (const Case& k : cases) {
    level->lumox = 400;
    level->lumoy = 300;
    fairy().gotoAndStop(3);
    fairy().x = k.x;
    fairy().y = k.y;
    level->kaydirfonk();
    EXPECT_EQ(fairy().x, k.want_x) << k.x << "," << k.y;
    EXPECT_EQ(fairy().y, k.want_y) << k.x << "," << k.y;
    if (k.x >= 30 && k.x <= 780 && k.y >= 110 && k.y <= 450) {
      EXPECT_EQ(fairy().currentFrame(), k.frame ? k.frame : 3) << k.x << "," << k.y;
    }
  }
}

// Each item's worth goes to `puan` and `puanic5` (c5 is worth 5); the item
// is parked with its flag up; two items in one tick both count.
TEST_F(NumberFixture, PickUpsAddTheirPointsAndPark) {
  enter(5);
  started();
  const double worth[] = {1, 2, 5, 10, 5, 20, -5, -12};
  for (int n = 1; n <= 8; ++n) {
    clearField();
    std::string name = "c" + std::to_string(n), slot = "countmc." + name;
    double puan = root->puan, mine = level->puanic5;
    int sounds_before = played("toplamases");
    itemOnFairy(name);
    tick();
    EXPECT_EQ(root->puan, puan + worth[n - 1]) << slot;
    EXPECT_EQ(level->puanic5, mine + worth[n - 1]) << slot;
    EXPECT_EQ(at(slot)->x, -1000);
    EXPECT_EQ(played("toplamases"), sounds_before + 1);
  }
  EXPECT_EQ(root->cnum8, 1);
  clearField();
  double mine = level->puanic5;
  itemOnFairy("c6");
  itemOnFairy("c4");
  level->onClickPause();  // effects off: still counted, no sound
  int sounds_before = played("toplamases");
  tick();
  EXPECT_EQ(level->puanic5, mine + 30);
  EXPECT_EQ(played("toplamases"), sounds_before);
  tick();  // the texts show the state before a tick's pick-ups
  EXPECT_EQ(text("toplanan2"), "TOPLADIĞINIZ: 450/" + platform::num_to_text(mine + 30));
}

// 449 plays on; the pick-up to 450 ends the level in that tick, with a
// stone on the fairy costing nothing; the fly-out ends in the tally.
TEST_F(NumberFixture, TheGoalEndsTheLevelAndNeverCostsALife) {
  enter(5);
  started();
  clearField();
  level->puanic5 = 449;
  tick();
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
  itemOnFairy("c1");
  onFairy("engel.e3");
  tick();
  EXPECT_EQ(level->state(), SceneState::sceneEndWalk);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(root->levels, 6);
  EXPECT_FALSE(fairy().visible);
  EXPECT_EQ(at("engel.e3")->x, -1000);
  EXPECT_EQ(at("lumo5son")->x, fairy().x - 31);
  EXPECT_FALSE(level->timeline->running());
  stage.advanceBy(6000);
  EXPECT_EQ(level->state(), SceneState::sceneEndPanels);
  EXPECT_TRUE(shown("levelsonu"));
  EXPECT_TRUE(shown("puanhesap"));
}

// A hit with 3 lives leaves 2: the offer, the continue panel, and the bat
// tick runs on; the continue brings the fairy home, a new wave and stones.
// A hit with 1 life ends in game over with every timer stopped.
TEST_F(NumberFixture, HitsContinueAndGameOver) {
  enter(6);
  started();
  clearField();
  root->can = 3;
  double mine = level->puanic5 = 37;
  onFairy("engel.e2");
  tick();
  EXPECT_EQ(root->can, 2);
  EXPECT_FALSE(fairy().visible);
  EXPECT_TRUE(shown("odulbildirmc"));
  EXPECT_TRUE(shown("oyunadonmc"));
  EXPECT_EQ(level->state(), SceneState::sceneContinuePrompt);
  EXPECT_TRUE(level->engeller5->running());
  EXPECT_FALSE(level->timeline->running());
  press("odulbildirmc.hayir");
  press("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
  EXPECT_TRUE(fairy().visible);
  EXPECT_EQ(fairy().x, 750);
  EXPECT_EQ(level->puanic5, mine);
  EXPECT_NE(at("engel.e2")->x, -1000);

  root->can = 1;
  clearField();
  onFairy("engel.e4");
  tick();
  EXPECT_EQ(root->can, 0);
  EXPECT_EQ(level->state(), SceneState::sceneGameOver);
  EXPECT_FALSE(level->engeller5->running());
  EXPECT_FALSE(shown("odulbildirmc"));
  press("gameover.yeniden");
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(level->puanic5, 0);
}

TEST_F(NumberFixture, TestModeMakesNoHitsForTheVisit) {
  enter(6);
  started();
  root->kulad = kTester;
  clearField();
  tick();
  root->kulad = "someone";
  onFairy("engel.e1");
  tick(5);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(level->kapa, 2);
}

// Level 6: bat 2 flies at second 9 and bat 1 at 10; a pause holds the count;
// a bat on the fairy costs a life.
TEST_F(NumberFixture, Level6BatsEveryTenSecondsAndTheyHurt) {
  enter(6);
  root->kulad = kTester;  // no stones on the way
  started();
  auto bat = [this](const char* l) {
    return std::dynamic_pointer_cast<platform::MovieClip>(at(std::string(l) + ".yarasa"));
  };
  stage.advanceBy(8500);
  EXPECT_EQ(bat("yarasahar2")->currentFrame(), 1);
  press("pse");
  stage.advanceBy(5000);
  press("ply");
  EXPECT_EQ(bat("yarasahar2")->currentFrame(), 1);
  stage.advanceBy(1100);  // the count goes on where it stood
  EXPECT_GT(bat("yarasahar2")->currentFrame(), 1);
  EXPECT_EQ(bat("yarasahar")->currentFrame(), 1);
  stage.advanceBy(1000);
  EXPECT_GT(bat("yarasahar")->currentFrame(), 1);
  double y = bat("yarasahar")->y;
  EXPECT_GE(y, 110);
  EXPECT_LE(y, 410);

  stage.advanceBy(1500);  // the bat well inside the field
  root->kulad = "";
  level->kapa = 0;
  clearField();
  fairy().x = 400;
  fairy().y = 300;
  level->lumostrt = 1;
  auto box = at("yarasahar.yarasa.yarasa");
  platform::Point want = fairy().getChildByName("ic")->stageBounds().centre();
  platform::Point now = box->stageBounds().centre();
  fairy().x -= want.x - now.x;
  fairy().y -= want.y - now.y;
  tick();
  EXPECT_EQ(root->can, 3);
  EXPECT_EQ(bat("yarasahar")->currentFrame(), 1);  // both back at rest
}

}  // namespace
}  // namespace numberstest

namespace numberstest {
namespace {

// A hit leaves the drag running (her pointer-up went to nothing). Continue,
// play again and a start after the time limit put her home, and there she
// stays: neither the release of the button press nor an unpressed mouse
// moves her, until she is grabbed again.
TEST_F(NumberFixture, HomeEndsTheDragThatAHitLeftRunning) {
  enum Way { kContinue, kPlayAgain, kStartAfterLimit };
  for (Way way : {kContinue, kPlayAgain, kStartAfterLimit}) {
    SCOPED_TRACE(way);
    enter(5);
    started();
    clearField();
    platform::Point c = fairy().stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerMove(1, c.x - 200, c.y - 80);
    ASSERT_TRUE(stage.dragging(&fairy()));
    if (way == kStartAfterLimit) {
      level->dakika = 14;
      level->saniye = 60;
      stage.advanceBy(1000);
      ASSERT_EQ(level->state(), SceneState::sceneAwaitingStart);
    } else {
      root->can = way == kContinue ? 3 : 1;
      onFairy("engel.e2");
      tick();
      ASSERT_NE(level->state(), SceneState::sceneRunning);
    }
    stage.pointerUp(1, c.x - 200, c.y - 80);  // on nothing: she is hidden
    press(way == kContinue ? "oyunadonmc.donbtn" : way == kPlayAgain ? "gameover.yeniden" : "startbtn.basla");
    ASSERT_EQ(level->state(), SceneState::sceneRunning);
    clearField();
    stage.pointerMove(1, 300, 200);
    tick(2);
    EXPECT_EQ(fairy().x, NumberLevel::kHomeX);
    EXPECT_EQ(fairy().y, NumberLevel::kHomeY);
    EXPECT_FALSE(stage.dragging(&fairy()));
    root->gotoScene(2);
  }
}

}  // namespace
}  // namespace numberstest
