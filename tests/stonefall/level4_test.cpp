// Level 4 where it differs from level 3: faster arrows, hard even stones and
// their notice at once, the stage edges, 24 stars, the park height, the
// advert loaded at entry and the way on to level 5.
#include "stonefall_fixture.h"

namespace stonetest {
namespace {

using S = SceneState;

// Same order as for level 3: the world has to exist before enter(4) can change its scene.
struct Level4Test : StoneFixture {
  void SetUp() override {
    StoneFixture::SetUp();
    enter(4);
  }
};

TEST_F(Level4Test, EntryLoadsTheAdvertOnce) {
  EXPECT_EQ(advertLoads(), 1);
  EXPECT_EQ(root->levels, 4);
  EXPECT_EQ(at("oyun3tas")->y, -960);
  stage.advanceBy(1000);
  EXPECT_EQ(level->reklamac, 0) << "loaded, not shown";
}

TEST_F(Level4Test, TheArrowsStepFifteen) {
  playing();
  down("oksag_3");
  // 300 + 30 * 15 is exactly 750, and the step survives because it has not yet passed the limit.
  // The next tick would reach 765, so she is held at 750 and only then is the step zeroed.
  ticks(30);
  EXPECT_EQ(fairy().x, 750);
  EXPECT_EQ(level->yonver, 15);
  ticks(1);
  EXPECT_EQ(fairy().x, 750);
  EXPECT_EQ(level->yonver, 0);
  up("oksag_3");
  fairy().x = 300;
  down("oksol_3");
  // Leftward, 16 steps of 15 end at 60, and the next would reach 45, so she stops at 50.
  ticks(16);
  EXPECT_EQ(fairy().x, 60);
  ticks(1);
  EXPECT_EQ(fairy().x, 50);
}

TEST_F(Level4Test, BeamsPassEvenStonesBy) {
  playing();
  onFairy(stick(), 380);
  ticks(1);
  press("ates_btn");
  stage.advanceBy(100);
  stone(2).visible = stone(3).visible = true;
  onBeam(2, 1);
  onBeam(3, 1);
  double puan = root->puan;
  double y2 = stone(2).y;
  ticks(1);
  // The beam lies over both stones, but only the odd one breaks and scores its 2 points.
  EXPECT_EQ(root->puan, puan + 2);
  EXPECT_TRUE(shown("karpat3"));
  EXPECT_FALSE(shown("karpat2"));
  EXPECT_EQ(stone(3).x, -1000);
  EXPECT_LE(stone(3).y, -490) << "parked at -500, and the mover went on";
  EXPECT_TRUE(stone(2).visible);
  EXPECT_GT(stone(2).y, y2) << "stone 2 falls on";
}

TEST_F(Level4Test, AnEvenStoneBringsTheNoticeAtOnce) {
  playing();
  root->can = 3;
  onFairy(stone(2));
  ticks(1);
  EXPECT_EQ(root->can, 2);
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_TRUE(shown("oyunadonmc"));
  EXPECT_TRUE(shown("odulbildirmc"));
  EXPECT_TRUE(shown("perdebtn"));
  EXPECT_FALSE(shown("karpatlumo")) << "no burst";
  EXPECT_EQ(stone(2).x, -1000);
  // Exactly -500, as the hit stops the timer that moves the objects before the stone can fall any
  // further.
  EXPECT_EQ(stone(2).y, -500);
  EXPECT_EQ(played("dusmeses"), 1);
  EXPECT_EQ(text("oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n2 TANE CANINIZ KALDI!!!");
  EXPECT_TRUE(level->kaydir2->running());
  EXPECT_FALSE(level->kaydir->running());
}

TEST_F(Level4Test, AnOddStoneWaitsForItsBurst) {
  playing();
  onFairy(stone(3));
  ticks(1);
  EXPECT_EQ(level->state(), S::sceneLifeLost);
  EXPECT_TRUE(shown("karpatlumo"));
  EXPECT_EQ(stone(3).y, -500);
  stage.advanceBy(800);
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
}

// The odd stone starts a burst that would end in a notice, while the even one shows its notice in
// the same tick. Once the player has continued, the end of that burst must not open a second one.
TEST_F(Level4Test, BothKindsInOneTickGiveOneNotice) {
  playing();
  onFairy(stone(1));
  onFairy(stone(4));
  ticks(1);
  EXPECT_EQ(root->can, 2);
  EXPECT_EQ(level->state(), S::sceneContinuePrompt) << "the even stone's notice at once covers both";
  EXPECT_EQ(text("oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n2 TANE CANINIZ KALDI!!!");
  press("oyunadonmc.donbtn");
  ASSERT_EQ(level->state(), S::sceneRunning);
  // Continuing lays out a new wave; without clearing it a stone could hit her during the second
  // waited and bring a notice of its own.
  clearWave();
  stage.advanceBy(1000);  // the odd stone's burst reaches its frame 34
  EXPECT_EQ(level->state(), S::sceneRunning);
  EXPECT_FALSE(shown("oyunadonmc")) << "no notice after the player went on";
  EXPECT_FALSE(shown("perdebtn"));
}

// Stone 2 takes the lives from 2 to 1 and calls for the notice, then stone 3 takes the last. Game
// over has to replace that notice within the tick, without waiting for the odd stone's burst.
TEST_F(Level4Test, AnOddStoneTakingTheLastLifeAfterAnEvenOne) {
  root->can = 2;
  playing();
  onFairy(stone(2));
  onFairy(stone(3));
  ticks(1);
  EXPECT_EQ(root->can, 0);
  EXPECT_EQ(level->state(), S::sceneGameOver);
  EXPECT_TRUE(shown("gameover"));
  EXPECT_FALSE(shown("oyunadonmc"));
  EXPECT_FALSE(level->kaydir2->running());
  // Long enough for the burst to run out, which must not change the state again.
  stage.advanceBy(1000);
  EXPECT_EQ(level->state(), S::sceneGameOver);
}

// The edge test goes by the stone's own x and not by its drawing: at -10 it is ignored although it
// overlaps her, at 0 it counts.
TEST_F(Level4Test, StonesBeyondTheEdgesNeverHit) {
  playing();
  fairy().x = 50;
  stone(1).x = -10;  // its drawing reaches her
  stone(1).y = 395;
  ticks(1);
  EXPECT_EQ(root->can, 4);
  stone(1).x = 0;
  // The height is set again because the stone may have fallen during the tick before.
  stone(1).y = 395;
  ticks(1);
  EXPECT_EQ(root->can, 3) << "x 0 is on the stage";
}

TEST_F(Level4Test, TwentyFourStarsAndLevelFive) {
  playing();
  level->yildizsay = 23;
  ticks(1);
  EXPECT_EQ(text("kalpgoster.kalp_txt"), "24/23");
  onFairy(star(2));
  ticks(1);
  EXPECT_EQ(level->state(), S::sceneEndWalk);
  EXPECT_EQ(root->levels, 5);
  EXPECT_EQ(star(2).y, -500);
  stage.advanceBy(25 * 200);
  ASSERT_EQ(level->state(), S::sceneEndPanels);
  at("puanhesap")->visible = false;  // the tally closed
  press("levelsonu.devam");
  // Keeps the clip alive for the second lookup in press(), as `level` does not own it.
  auto keep = root->child("level4");
  press("levelsonu3.devam");
  EXPECT_EQ(root->scene(), 8);
}

// One even and one odd stone, since the two kinds of hit are handled differently and test mode has
// to cover both.
TEST_F(Level4Test, TestModeLetsEveryStoneThrough) {
  root->kulad = kTester;
  playing();
  onFairy(stone(2));
  onFairy(stone(5));
  ticks(1);
  EXPECT_EQ(root->can, 4);
}

TEST_F(Level4Test, ExitKeepsTheConfirmedScore) {
  root->gotoScene(2);
  root->mapten = 1;
  root->levels = 9;
  root->leveltut = 9;
  root->puantut = 480;
  enter(4);
  press("exite.exite");
  EXPECT_EQ(root->puan, 480) << "level 4 has no replay rule on exit";
}

TEST_F(Level4Test, OyunaStartsTheIceAndClearsTheSteps) {
  playing();
  // The fixture holds the level by its base type; the cast gives the test level 4's own steps and
  // oyna3().
  auto* l4 = dynamic_cast<levels::stonefall::Level4*>(level);
  ASSERT_NE(l4, nullptr);
  // Both are put in the wrong state first, so that the checks can pass only through what oyna3()
  // does.
  l4->buzkay->stop();
  l4->steps.zikzak[3] = 6;
  l4->oyna3();
  EXPECT_TRUE(l4->buzkay->running());
  EXPECT_EQ(l4->steps.zikzak[3], 0);
}

}  // namespace
}  // namespace stonetest

namespace stonetest {
namespace {

TEST_F(Level4Test, InEnglish) {
  root->gotoScene(2);
  // The language has to be set while another scene is shown, so that the level is built anew with
  // it.
  root->dil = "eng";
  enter(4);
  EXPECT_TRUE(shown("gameend"));
  EXPECT_FALSE(shown("exite"));
  press("startbtn.letsgo");
  ASSERT_EQ(level->state(), SceneState::sceneRunning);
  // playing() can't be used here because it presses the Turkish start button, so the wave is
  // cleared by hand.
  clearWave();
  // An even stone, so the notice and its text are there after a single tick.
  onFairy(stone(6));
  ticks(1);
  EXPECT_EQ(text("oyunadonmc.mesaj_txt"), "YOU LOST A LIVE!! \n YOU HAVE JUST 3 LIVES !!");
  EXPECT_TRUE(shown("gameend"));
  press("oyunadonmc.returngame");
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
  EXPECT_FALSE(shown("gameend"));
}

}  // namespace
}  // namespace stonetest
