// Level 1's own rules, driven through its buttons and its main tick.
#include <cmath>

#include "level1_fixture.h"
#include "levels/runner/stone_hint.h"

namespace runnertest {
namespace {

using S = SceneState;
using levels::runner::RunnerFairy;

struct Level1Test : Level1Fixture {
  // Starts, walks, and lets the tick rate be measured (past the second clock second).
  void walking() {
    started();
    moveOnto("ileri");
    ASSERT_EQ(level->hareket, 1);
    ticks(81);
    ASSERT_GT(level->yavaslik, 0);
  }
  double stoneStep() {
    double before = x("taslardizimc");
    ticks(1);
    return before - x("taslardizimc");
  }
};

TEST_F(Level1Test, StoneStepFollowsTheMeasuredRate) {
  started();
  moveOnto("ileri");
  // Until the rate is known the larger steps apply.
  EXPECT_DOUBLE_EQ(stoneStep(), 10);
  ticks(80);
  EXPECT_EQ(level->yavaslik, 79);  // the ticks up to the second clock second
  EXPECT_DOUBLE_EQ(stoneStep(), 6.5);
  level->b2i3();
  EXPECT_DOUBLE_EQ(stoneStep(), 6);
  double stars = x("starmc");
  ticks(3);
  EXPECT_EQ(x("starmc"), stars) << "standing: the stars and the scenery stay";

  // A device that delivers half the ticks gets the larger steps.
  root->gotoScene(2);
  root->gotoScene(4);
  level = root->childAs<Level1>("o1l1").get();
  level->enterfonk->setDelay(50);
  started();
  moveOnto("ileri");
  ticks(2 * 81);
  EXPECT_EQ(level->yavaslik, 39);
  EXPECT_DOUBLE_EQ(stoneStep(), 0) << "no tick in 25 ms";
  stage.advanceBy(25);
  EXPECT_DOUBLE_EQ(level->yavaslik, 39);
  level->b2i3();
  double before = x("taslardizimc");
  stage.advanceBy(50);
  EXPECT_DOUBLE_EQ(before - x("taslardizimc"), 8);
}

TEST_F(Level1Test, ScenerySeamlessWrapAndTheGoal) {
  walking();
  // Each layer wraps once it has moved exactly one period of its drawing.
  struct Layer {
    const char* name;
    double period, step;
  } layers[] = {{"yesilmc", 800, 0.5}, {"yolmc", 800, 2}, {"aacmc", 1200, 1}, {"mordagmc", 800, 0.2}};
  for (const Layer& l : layers) {
    at(l.name)->x = -l.period + l.step / 2;
    ticks(1);
    EXPECT_EQ(x(l.name), 0) << l.name;
  }

  // The tick that reaches the goal does nothing after starting the end.
  at("starmc")->x = Level1::kGoal + 3;
  auto star = at("starmc.yl20");
  star->x = fairy().x - at("starmc")->x + 5.9;  // would be taken in this tick
  star->y = 350;
  onFairy("en1");  // and would hit it
  double puan = root->puan;
  ticks(1);
  EXPECT_EQ(level->state(), S::sceneEndWalk);
  EXPECT_EQ(x("starmc"), Level1::kGoal);
  EXPECT_EQ(root->puan, puan);
  EXPECT_EQ(root->can, 4);
  EXPECT_TRUE(star->visible);
  EXPECT_EQ(root->levels, 2);
  for (const char* c : {"ileri", "geri", "zipla"}) EXPECT_FALSE(shown(c)) << c;
  EXPECT_FALSE(level->enterfonk->running());
  // The walker, taken off the scene at the start, walks out from (130, 300)
  // from the frame of the same instant on.
  ASSERT_TRUE(shown("lumoson"));
  EXPECT_EQ(x("lumoson"), 134);
  EXPECT_EQ(at("lumoson")->y, 300);
  EXPECT_FALSE(fairy().visible);
  ticks(200);
  EXPECT_EQ(level->state(), S::sceneEndPanels);
  EXPECT_EQ(x("lumoson"), 850);
  EXPECT_TRUE(shown("levelsonu"));
}

TEST_F(Level1Test, GoalComesAfterThirtyEightSecondsOfWalking) {
  root->kulad = kTester;  // no hits on the way
  started();
  moveOnto("ileri");
  int n = 0;
  while (level->state() == S::sceneRunning && n < 2000) {
    ticks(1);
    ++n;
  }
  EXPECT_EQ(n, 1517);  // (800 + 8150) / 5.9 walking ticks
  EXPECT_EQ(level->ss, 2);
  EXPECT_EQ(level->state(), S::sceneEndWalk);
}

TEST_F(Level1Test, OneLifeATickAndTheFall) {
  walking();
  onFairy("en3");
  auto crow = at("taslardizimc.kargamc");
  crow->x = at("taslardizimc.en3")->x;  // crow and stone on the fairy at once
  crow->y = 380;
  ticks(1);
  EXPECT_EQ(root->can, 3);
  EXPECT_EQ(level->state(), S::sceneLifeLost);
  EXPECT_EQ(x("taslardizimc"), -8000);
  EXPECT_EQ(level->hareket, 0);
  EXPECT_EQ(played("dusmeses"), 1);
  EXPECT_GE(fairy().currentFrame(), RunnerFairy::kFall);
  EXPECT_LE(fairy().currentFrame(), RunnerFairy::kFall + 1);
  // The fall plays to 177, which hands over to frame 1 and the notice.
  stage.advanceBy(25 * 70);
  EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kIdle);
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_EQ(text("oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n3 TANE CANINIZ KALDI!!!");
  EXPECT_EQ(root->lumofirst, 0);
  // Continue: the stones start again from 800 and wait for forward.
  double stars = x("starmc");
  press("oyunadonmc.donbtn");
  ticks(5);
  EXPECT_EQ(x("taslardizimc"), 800);
  EXPECT_EQ(x("starmc"), stars);
  EXPECT_EQ(level->entersaytas2, 5);
}

TEST_F(Level1Test, JumpPresses) {
  walking();
  struct Press {
    double y;
    double ziplama;
  } presses[] = {{295, 1}, {230, 2}, {230, 3}, {230, 4}};
  for (const Press& p : presses) {
    press("zipla");
    EXPECT_EQ(fairy().y, p.y);
    EXPECT_EQ(root->ziplama, p.ziplama);
    EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kJump) << "the second press restarts the jump";
  }
  EXPECT_EQ(played("ziplamases"), 4);
  stage.advanceBy(25 * (RunnerFairy::kJumpLow - RunnerFairy::kJump));
  ASSERT_EQ(fairy().currentFrame(), RunnerFairy::kJumpLow);
  EXPECT_EQ(root->ziplama, 0);
  EXPECT_EQ(fairy().x, 180);
  EXPECT_EQ(fairy().y, 330);
  press("zipla");  // a new first jump from here
  EXPECT_EQ(fairy().y, 295);
  EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kJump);
  stage.advanceBy(25 * (RunnerFairy::kJumpEnd - RunnerFairy::kJump));
  EXPECT_EQ(fairy().x, 130);
  EXPECT_EQ(fairy().y, 300);
  EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kWalk) << "walks on";
  // A fairy at the edge is put back before it jumps.
  fairy().x = 775;
  press("zipla");
  EXPECT_EQ(fairy().x, 130);
}

// The hit box is drawn into the jump: one jump clears a small stone but not a
// big one; two presses in a row clear a big one.
TEST_F(Level1Test, HitBoxFollowsTheJump) {
  struct Case {
    const char* stone;
    int presses;
    bool hit;
  } cases[] = {{"en1", 0, true},  {"en1", 1, false},     {"en2", 1, true},    {"en2", 2, false},
               {"en4", 2, false}, {"kargamc", 1, false}, {"kargamc", 0, true}};
  for (const Case& c : cases) {
    root->gotoScene(2);
    root->gotoScene(4);
    level = root->childAs<Level1>("o1l1").get();
    walking();
    auto row = at("taslardizimc");
    auto stone = row->getChildByName(c.stone);
    double left = stone->stageBounds().x - row->x;  // the stone's left edge in the row
    // Press when the stone is about 60 px in front of the fairy.
    row->x = 200 - left;
    for (int p = 0; p < c.presses; ++p) {
      press("zipla");
      ticks(1);
    }
    if (c.presses == 0) ticks(1);
    while (level->state() == S::sceneRunning && stone->stageBounds().x + stone->stageBounds().w > 60) ticks(1);
    EXPECT_EQ(level->state() == S::sceneLifeLost, c.hit) << c.stone << " with " << c.presses << " presses";
  }
  // The box rises with the picture.
  root->gotoScene(2);
  root->gotoScene(4);
  level = root->childAs<Level1>("o1l1").get();
  walking();
  double ground = fairy().find("lumok")->stageBounds().y;
  press("zipla");
  ticks(8);
  EXPECT_NEAR(ground - fairy().find("lumok")->stageBounds().y, 80, 4);
}

TEST_F(Level1Test, BackStepsAndStands) {
  walking();
  double stones = x("taslardizimc");
  for (double expected : {105.0, 80.0, 55.0, 30.0}) {
    press("geri");
    EXPECT_EQ(fairy().x, expected);
  }
  EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kIdle);
  EXPECT_EQ(root->lumodur, 1);
  press("geri");  // standing: no further step
  EXPECT_EQ(fairy().x, 30);
  EXPECT_EQ(level->hareket, 0);
  ticks(2);
  EXPECT_LT(x("taslardizimc"), stones) << "the stones keep coming";
  // Forward again puts the fairy back at its place.
  moveAway();
  moveOnto("ileri");
  EXPECT_EQ(fairy().x, 130);
  EXPECT_EQ(fairy().currentFrame(), RunnerFairy::kWalk);
}

TEST_F(Level1Test, ForwardActsOnOverAndOnAPressThatStaysOver) {
  // Under the start panel the controls do nothing.
  moveOnto("ileri");
  press("zipla");
  EXPECT_EQ(level->hareket, 0);
  EXPECT_EQ(root->ziplama, 0);
  started();
  // A finger that lands on the button.
  press("ileri", 2);
  EXPECT_EQ(level->hareket, 1);
  EXPECT_EQ(level->tasdur, 1);
  press("geri", 2);
  EXPECT_EQ(level->hareket, 0);
  // A mouse that came over the button before and presses it now.
  moveOnto("ileri", 3);
  level->b2i3();
  stage.advanceBy(25);
  ASSERT_EQ(level->hareket, 0);
  press("ileri", 3);
  EXPECT_EQ(level->hareket, 1);
  EXPECT_EQ(level->ilerinbr, 1);
}

TEST_F(Level1Test, ShieldLastsFourHundredTicks) {
  walking();
  auto pickup = at("starmc.pulsmc");
  pickup->x = fairy().x - x("starmc") + 20;
  pickup->y = 350;
  ticks(1);
  ASSERT_EQ(level->ss, 1);
  EXPECT_FALSE(pickup->visible);
  EXPECT_EQ(played("toplamases"), 1);
  auto aura = std::dynamic_pointer_cast<platform::MovieClip>(fairy().find("haremc"));
  struct Step {
    int tick;
    const char* countdown;
    bool aura_warning;
  } steps[] = {{1, "16", false}, {24, "16", false}, {25, "15", false}, {249, "7", false},
               {250, "6", true}, {375, "1", true},  {399, "1", true}};
  int at_tick = 0;
  for (const Step& s : steps) {
    ticks(s.tick - at_tick);
    at_tick = s.tick;
    EXPECT_TRUE(shown("kgos")) << s.tick;
    EXPECT_TRUE(aura->visible) << s.tick;
    EXPECT_EQ(text("kgos.gerisay_txt"), s.countdown) << s.tick;
    EXPECT_EQ(aura->currentFrame() >= levels::runner::ShieldAura::kWarning, s.aura_warning) << s.tick;
    // A stone on the fairy costs nothing while the shield is on.
    onFairy("en5");
    EXPECT_EQ(root->can, 4);
    EXPECT_EQ(level->state(), S::sceneRunning);
  }
  // Pause holds the shield.
  press("pse");
  stage.advanceBy(2000);
  EXPECT_EQ(level->shield.koruman, 399);
  press("ply");
  at("taslardizimc")->x = 800;
  ticks(1);
  EXPECT_FALSE(shown("kgos"));
  EXPECT_FALSE(aura->visible);
  EXPECT_EQ(level->ss, 0);
  EXPECT_FALSE(level->koruma1->running());
  onFairy("en5");
  ticks(1);
  EXPECT_EQ(root->can, 3) << "hits count again";
}

TEST_F(Level1Test, TimeLimitEndsAShield) {
  walking();
  level->ss = 1;
  level->koruma1->start();
  ticks(10);
  level->dakika = 8;
  level->saniye = 60;
  stage.advanceBy(1000);
  ASSERT_EQ(level->state(), S::sceneAwaitingStart);
  EXPECT_EQ(level->ss, 0);
  EXPECT_FALSE(shown("kgos"));
  EXPECT_FALSE(fairy().find("haremc")->visible);
  started();
  EXPECT_EQ(level->shield.koruman, 0);
  EXPECT_EQ(x("starmc"), 800);
  EXPECT_EQ(level->hareket, 1) << "a fairy that walked walks on";
}

// The English button arms the hint, so the first life lost in English shows
// it; it stays until closed, through later notices, and hides neither the HUD
// nor any panel or button a notice shows; its close button is a large target.
TEST_F(Level1Test, TheHintLeavesTheHudAndTheNoticesFree) {
  root->gotoScene(2);
  root->dil = "eng";
  root->tmsj = 0;
  root->gotoScene(4);
  level = root->childAs<levels::runner::Level1>("o1l1").get();
  ASSERT_NE(level, nullptr);
  walking();
  onFairy("en1");
  ticks(1);
  stage.advanceBy(25 * 75);
  ASSERT_EQ(level->state(), S::sceneContinuePrompt);
  ASSERT_TRUE(shown("tasmesaj"));
  platform::Rect hint = at("tasmesaj")->stageBounds();
  for (const char* part : {"pano", "kgos", "exite", "gameend", "pse", "ply", "pause_btn", "play_btn", "startbtn",
                           "oyunadonmc", "gameover", "odulbildirmc", "geri", "ileri", "zipla"})
    EXPECT_FALSE(hint.intersects(at(part)->stageBounds())) << part;
  platform::Rect close = at("tasmesaj.cik")->stageBounds();
  EXPECT_GE(close.w, 44);
  EXPECT_GE(close.h, 44);
  press("tasmesaj.cik");
  EXPECT_FALSE(shown("tasmesaj"));
}

TEST_F(Level1Test, BigStoneArmsTheHintShownOnce) {
  walking();
  onFairy("en2");
  ticks(1);
  EXPECT_EQ(root->tmsj, 0);
  stage.advanceBy(25 * 75);
  ASSERT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_TRUE(shown("tasmesaj"));
  EXPECT_EQ(root->tmsj, 1);
  EXPECT_EQ(text("tasmesaj.metin_txt"), levels::runner::StoneHint::kTurkish);
  // Over the continue panel, under the exit confirmation.
  int hint = level->getChildIndex(at("tasmesaj").get());
  EXPECT_GT(hint, level->getChildIndex(at("oyunadonmc").get()));
  EXPECT_LT(hint, level->getChildIndex(at("oyundancikmc").get()));
  press("tasmesaj.cik");
  EXPECT_FALSE(shown("tasmesaj"));
  press("oyunadonmc.donbtn");
  moveAway();
  moveOnto("ileri");
  onFairy("en1");  // a small stone arms nothing
  ticks(1);
  stage.advanceBy(25 * 75);
  ASSERT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_FALSE(shown("tasmesaj"));
}

TEST_F(Level1Test, RestartBringsEveryStarBack) {
  walking();
  while (root->puan < 20) ticks(1);
  EXPECT_EQ(root->puanic, 20);
  EXPECT_EQ(played("toplamases"), 4);
  at("starmc.pulsmc")->visible = false;
  for (int life = 0; life < 4; ++life) {
    if (life > 0) {
      press("oyunadonmc.donbtn");
      moveAway();
      moveOnto("ileri");
    }
    onFairy("en1");
    ticks(1);
    stage.advanceBy(25 * 75);
  }
  ASSERT_EQ(level->state(), S::sceneGameOver);
  press("gameover.yeniden");
  EXPECT_EQ(level->state(), S::sceneRunning);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(root->puan, 0);
  EXPECT_EQ(x("starmc"), 800);
  for (int n = 1; n <= Level1::kStars; ++n) EXPECT_TRUE(shown("starmc.yl" + std::to_string(n))) << n;
  EXPECT_TRUE(shown("starmc.pulsmc"));
}

}  // namespace
}  // namespace runnertest
