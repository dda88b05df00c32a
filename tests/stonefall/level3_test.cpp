// Level 3's play, driven through its buttons, its timers and its frames.
#include "stonefall_fixture.h"

namespace stonetest {
namespace {

using S = SceneState;
using levels::stonefall::Beam;

// The base SetUp has to build the world first; enter(3) then moves the root to the level's scene
// and points `level` at the clip found there. A test therefore begins on a level that still awaits
// its start press.
struct Level3Test : StoneFixture {
  void SetUp() override {
    StoneFixture::SetUp();
    enter(3);
  }
  // A null timer counts as stopped, so a check fails with a message instead of crashing.
  bool running(const platform::TimerPtr& t) const { return t && t->running(); }
};

TEST_F(Level3Test, EntryWaitsWithEverythingInPlace) {
  EXPECT_EQ(level->state(), S::sceneAwaitingStart);
  EXPECT_EQ(root->levels, 3);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(at("oyun3tas")->x, 0);
  EXPECT_EQ(at("oyun3tas")->y, -960);
  EXPECT_EQ(fairy().x, 300);
  EXPECT_EQ(fairy().y, 410);
  EXPECT_EQ(at("lumoates")->x, 300);
  for (const char* hidden : {"isinmc1", "isinmc2", "isinmc3", "karpat1", "karpat7", "karpatlumo", "lumoates",
                             "lumo3son", "gerisaymc", "ates_btn", "perdebtn"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  for (const char* visible : {"lumo3", "oksag_3", "oksol_3", "buzyol", "kalpgoster", "oyun3tas", "startbtn"})
    EXPECT_TRUE(shown(visible)) << visible;
  EXPECT_TRUE(shown("lumo3.sakol"));
  EXPECT_FALSE(shown("lumo3.cubukmc"));
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(stone(n).visible) << n;
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(star(n).visible) << n;
  EXPECT_FALSE(stick().visible);
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2}) {
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->running());
  }
  EXPECT_EQ(level->kaydir2->delay(), 24);
  EXPECT_EQ(level->kaydir2->repeatCount(), 100000);
  EXPECT_EQ(level->zamanlev3->delay(), 1000);
  EXPECT_EQ(level->zaman->repeatCount(), 10000);
  EXPECT_EQ(advertLoads(), 0) << "level 3 asks for its advert only on yes";
  ticks(50);
  EXPECT_EQ(at("oyun3tas")->y, -960) << "nothing runs before the start";
}

TEST_F(Level3Test, StartLaysOutAWaveAndRunsTheTimers) {
  started();
  EXPECT_EQ(at("oyun3tas")->y, 0);
  for (const auto& t : {level->zaman, level->buzkay, level->kaydir, level->kaydir2}) EXPECT_TRUE(running(t));
  EXPECT_FALSE(running(level->zamanlev3));
  // The wave is laid out at random, so the test checks bounds (two stones or more, a stick between
  // 100 and 700) and no exact places.
  int stones = 0;
  for (int n = 1; n <= 7; ++n) stones += stone(n).visible;
  EXPECT_GE(stones, 2);
  EXPECT_TRUE(stick().visible) << "an unarmed fairy always gets a stick";
  EXPECT_GE(stick().x, 100);
  EXPECT_LE(stick().x, 700);
  // The main tick writes the star text, so one has to pass before it is read. The text is the
  // goal, a slash and the stars caught.
  ticks(1);
  EXPECT_EQ(text("kalpgoster.kalp_txt"), "30/0");
  EXPECT_EQ(text("pano.can_txt"), "4");
}

TEST_F(Level3Test, HoldingAnArrowStopsAtTheSides) {
  playing();
  down("oksag_3");
  EXPECT_EQ(fairy().currentFrame(), StoneFairy::kRight);
  // A step is 12: 37 ticks give 300 + 444 = 744. The next would reach 756, so she is set to the
  // limit 750 and the step is zeroed.
  ticks(37);
  EXPECT_EQ(fairy().x, 744);
  ticks(1);
  EXPECT_EQ(fairy().x, 750);
  EXPECT_EQ(level->yonver, 0);
  EXPECT_EQ(fairy().currentFrame(), StoneFairy::kFront);
  ticks(5);
  EXPECT_EQ(fairy().x, 750) << "holding on does not move her again";
  up("oksag_3");
  fairy().x = 300;
  down("oksol_3");
  EXPECT_EQ(fairy().currentFrame(), StoneFairy::kLeft);
  // The left side works the same way: 20 steps of 12 bring her from 300 to 60, and the next would
  // reach 48, so she stops at 50.
  ticks(20);
  EXPECT_EQ(fairy().x, 60);
  ticks(1);
  EXPECT_EQ(fairy().x, 50);
  EXPECT_EQ(level->yonver, 0);
  EXPECT_EQ(fairy().y, 410);
}

TEST_F(Level3Test, PressesAddAndAReleaseOnAnArrowStops) {
  playing();
  down("oksag_3", 1);
  down("oksol_3", 2);
  // The steps add up, +12 and -12, while the pose simply follows the latest press. She therefore
  // looks left but stays at 300.
  EXPECT_EQ(level->yonver, 0) << "right held, then left";
  EXPECT_EQ(fairy().currentFrame(), StoneFairy::kLeft);
  ticks(3);
  EXPECT_EQ(fairy().x, 300);
  up("oksag_3", 1);
  EXPECT_EQ(fairy().currentFrame(), StoneFairy::kFront);
  up("oksol_3", 2);

  // A finger that slides off before lifting leaves the step; the next press adds.
  down("oksag_3");
  // The release lands at a point off the arrow, so the arrow's handler never sees it and yonver
  // keeps its 12. The second press then adds to that, and one tick moves her 24, from 300 to 324.
  stage.pointerUp(1, 400, 240);
  EXPECT_EQ(level->yonver, 12);
  down("oksag_3");
  EXPECT_EQ(level->yonver, 24);
  ticks(1);
  EXPECT_EQ(fairy().x, 324);
  up("oksag_3");
  // A release sets the step to 0 and does not subtract one press, or 12 would be left over here.
  EXPECT_EQ(level->yonver, 0);
}

TEST_F(Level3Test, TwoFingersMoveAndFireAtOnce) {
  playing();
  armed();
  down("oksag_3", 1);
  ticks(2);
  down("ates_btn", 2);
  EXPECT_TRUE(shown("isinmc1"));
  EXPECT_TRUE(shown("lumoates"));
  EXPECT_FALSE(shown("lumo3"));
  EXPECT_EQ(at("isinmc1")->x, fairy().x + 45);
  EXPECT_EQ(at("isinmc1")->y, 205);
  // Read after the two ticks already walked, so the next two steps of 12 make the 24 expected
  // below.
  double x = fairy().x;
  ticks(2);
  EXPECT_EQ(fairy().x, x + 24) << "the arrow held moves her on while she fires";
  EXPECT_EQ(at("lumoates")->x, fairy().x) << "and the firing pose with her";
  up("ates_btn", 2);
  EXPECT_TRUE(shown("lumo3"));
  EXPECT_FALSE(shown("lumoates"));
  // Letting go of fire restores the standing pose but must not touch the step of the arrow another
  // finger still holds.
  EXPECT_EQ(level->yonver, 12);
  up("oksag_3", 1);
  EXPECT_EQ(level->yonver, 0);
}

TEST_F(Level3Test, FirePressesLaunchBeamsInTurn) {
  playing();
  press("ates_btn");  // hidden: the press reaches nothing
  level->ates3w();    // a press without the stick only sounds
  EXPECT_EQ(played("lazer"), 1);
  EXPECT_FALSE(shown("isinmc1"));
  EXPECT_FALSE(shown("lumoates"));
  armed();
  auto& root_ = *root;
  // atessay holds the number of the beam just started and runs 1, 2, 3, 0. At 0 the press starts
  // no beam, and the press after it begins again at 1.
  for (int beam : {1, 2, 3}) {
    press("ates_btn");
    EXPECT_EQ(root_.atessay, beam);
    EXPECT_TRUE(shown("isinmc" + std::to_string(beam)));
    EXPECT_EQ(clip("isinmc" + std::to_string(beam)).currentFrame(), Beam::kFly);
  }
  // Parking the clip at frame 10 makes a restart visible: the fourth press has to leave the frame
  // at 10, and the fifth has to send it back to kFly.
  clip("isinmc1").gotoAndStop(10);  // in flight
  press("ates_btn");
  EXPECT_EQ(root_.atessay, 0) << "a fourth press starts none";
  EXPECT_EQ(clip("isinmc1").currentFrame(), 10);
  press("ates_btn");
  EXPECT_EQ(root_.atessay, 1);
  EXPECT_EQ(clip("isinmc1").currentFrame(), Beam::kFly) << "beam 1 starts again";
  // One sound from the direct call, three from the loop and two from the last presses. The fourth
  // press of the round sounds too although it starts no beam; the press on the hidden button does
  // not.
  EXPECT_EQ(played("lazer"), 6);
  // The end of a flight hides the beam and lets the next press start at 1.
  stage.advanceBy(25 * 47);
  // The 47 frames take 25 ms each, as the root runs the stage at 40 frames a second.
  EXPECT_FALSE(shown("isinmc1"));
  EXPECT_EQ(clip("isinmc1").currentFrame(), 1);
  EXPECT_EQ(root_.atessay, 0);
}

// The pickup sets geri to 30 and each second takes one off: 29 after the first, 0 after the
// thirtieth. The fairy still holds the stick at 0 and loses it on the following countdown tick, 31
// seconds after the pickup.
TEST_F(Level3Test, TheStickLastsThirtySecondsAfterThePickup) {
  playing();
  onFairy(stick(), 380);
  ticks(1);
  EXPECT_EQ(root->cubukac, 1);
  EXPECT_EQ(level->geri, 30);
  EXPECT_FALSE(stick().visible);
  EXPECT_TRUE(shown("ates_btn"));
  EXPECT_TRUE(shown("lumo3.cubukmc"));
  EXPECT_FALSE(shown("lumo3.sakol"));
  // Without this the hidden stick might still overlap her, and the main tick would set geri back
  // to 30.
  stick().x = -1000;  // it has fallen past her
  stage.advanceBy(1000);
  EXPECT_TRUE(shown("gerisaymc"));
  EXPECT_EQ(text("gerisaymc.gerisay_txt"), "29");
  stage.advanceBy(29000);
  EXPECT_EQ(text("gerisaymc.gerisay_txt"), "0");
  EXPECT_EQ(root->cubukac, 1);
  stick().x = 500;  // a new pickup on its way
  stick().y = 0;
  stage.advanceBy(1000);
  EXPECT_EQ(root->cubukac, 0);
  EXPECT_EQ(root->atessay, 0);
  EXPECT_FALSE(shown("gerisaymc"));
  EXPECT_FALSE(shown("ates_btn"));
  EXPECT_FALSE(level->zamanlev3->running());
  EXPECT_TRUE(shown("lumo3.sakol"));
  EXPECT_FALSE(shown("lumo3.cubukmc"));
  EXPECT_EQ(stick().x, -1000) << "a pickup still falling is parked";
}

// Hiding a caught stick does not end its overlap test. As long as it touches her, each main tick
// catches it again and refills geri, so the countdown gets nowhere until the stick has moved away.
TEST_F(Level3Test, AHiddenPickupOverlappingKeepsTheTimeFull) {
  playing();
  onFairy(stick(), 380);
  level->kaydir->stop();  // it hangs on her
  ticks(1);
  // The third countdown tick comes 3000 ms after the pickup, which is also exactly 125 main ticks.
  // Waiting for the 126th, at 3024 ms, makes sure that a refill has followed the countdown
  // whichever of the two ran first.
  stage.advanceBy(3030);  // past the countdown's third tick and one main tick
  EXPECT_EQ(level->geri, 30);
  stick().x = -1000;
  stage.advanceBy(1000);
  EXPECT_LT(level->geri, 30);
}

TEST_F(Level3Test, BeamsBreakStones) {
  playing();
  armed();
  press("ates_btn");
  // onBeam reads the hit box where it is at that moment, so the flight comes first and the stones
  // are placed just before the tick that tests them.
  stage.advanceBy(100);
  // The random wave may have left either stone hidden; showing both makes the later check that
  // they vanish mean something.
  stone(2).visible = stone(5).visible = true;
  onBeam(2, 1);
  onBeam(5, 1);
  double puan = root->puan;
  ticks(1);
  // A stone is worth 2 points, and the beam is not used up by the first one it meets.
  EXPECT_EQ(root->puan, puan + 4) << "one beam, two stones";
  EXPECT_EQ(root->puanic, puan + 4);
  for (int n : {2, 5}) {
    EXPECT_FALSE(stone(n).visible);
    EXPECT_EQ(stone(n).x, -1000);
    EXPECT_TRUE(shown("karpat" + std::to_string(n)));
  }
  EXPECT_EQ(played("kirik"), 2);
  // Five frames of 25 ms take the burst from its first frame to its sixth, where it hides and
  // rewinds for the next use.
  stage.advanceBy(25 * 5);
  EXPECT_FALSE(shown("karpat2")) << "a burst hides itself at its frame 6";
  EXPECT_EQ(clip("karpat2").currentFrame(), 1);
}

TEST_F(Level3Test, StarsCountAndAStoneBelowTheLinePasses) {
  playing();
  onFairy(star(3));
  // At 415 the stone still overlaps her drawing but is already past the height limit of 410, so it
  // has to be let through while the star in the same tick counts.
  onFairy(stone(4), 415);
  stone(4).visible = true;
  ticks(1);
  EXPECT_EQ(level->yildizsay, 1);
  EXPECT_EQ(root->puan, 5);
  EXPECT_FALSE(star(3).visible);
  EXPECT_EQ(star(3).x, -1000);
  EXPECT_EQ(played("toplamases"), 1);
  EXPECT_EQ(text("kalpgoster.kalp_txt"), "30/1");
  EXPECT_EQ(root->can, 4) << "a stone lower than 410 costs nothing";
  EXPECT_EQ(level->state(), S::sceneRunning);
}

TEST_F(Level3Test, AHitStopsTheWorldAndTheBurstBringsTheNotice) {
  playing();
  armed();
  press("ates_btn");  // a beam in flight
  down("oksag_3");
  onFairy(stone(3));
  // The place is noted beforehand because the hit parks the stone in the same tick, and the burst
  // has to appear where the stone was.
  double sx = stone(3).x, sy = stone(3).y;
  ticks(1);
  EXPECT_EQ(root->can, 3);
  EXPECT_EQ(level->state(), S::sceneLifeLost);
  EXPECT_EQ(level->yonver, 0);
  EXPECT_TRUE(shown("karpatlumo"));
  EXPECT_EQ(at("karpatlumo")->x, sx);
  EXPECT_EQ(at("karpatlumo")->y, sy);
  EXPECT_EQ(stone(3).x, -1000);
  EXPECT_EQ(stone(3).y, -960);
  EXPECT_TRUE(shown("perdebtn"));
  EXPECT_EQ(played("dusmeses"), 1);
  EXPECT_FALSE(level->zaman->running());
  EXPECT_FALSE(level->kaydir->running());
  EXPECT_FALSE(level->buzkay->running());
  // The main tick has to survive the hit, since it is what tests beams against stones behind the
  // notice.
  EXPECT_TRUE(level->kaydir2->running()) << "the main tick runs on";
  EXPECT_TRUE(level->zamanlev3->running()) << "and the stick time";
  EXPECT_FALSE(shown("odulbildirmc"));
  // Behind the notice the fairy stands and a beam in flight still scores.
  double x = fairy().x;
  stone(6).visible = true;
  onBeam(6, 1);
  ticks(1);
  EXPECT_EQ(root->puan, 2);
  EXPECT_EQ(fairy().x, x);
  double wave = stone(1).y;
  // One tick has passed since the hit, so this brings the total to 751 ms, before the notice. The
  // 73 ms further down make it 824, by which time the burst has ended and the notice is up.
  stage.advanceBy(775 - 2 * kTick);
  EXPECT_EQ(level->state(), S::sceneLifeLost);
  EXPECT_FALSE(shown("karpatlumo")) << "hidden at its frame 8";
  stage.advanceBy(25 + 2 * kTick);
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_TRUE(shown("oyunadonmc"));
  EXPECT_EQ(text("oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n3 TANE CANINIZ KALDI!!!");
  EXPECT_EQ(stone(1).y, wave) << "the objects hang where they were";
  EXPECT_TRUE(shown("exite"));
}

// Hits are not merged: two stones in one tick take 4 lives down to 2. They share one burst, which
// restarts at the later stone, and one notice, which gives the lives left after both.
TEST_F(Level3Test, EveryStoneOfATickCostsALife) {
  playing();
  onFairy(stone(1));
  onFairy(stone(5), 380);
  ticks(1);
  EXPECT_EQ(root->can, 2);
  EXPECT_EQ(played("dusmeses"), 2);
  EXPECT_TRUE(shown("odulbildirmc")) << "two lives left";
  EXPECT_EQ(at("karpatlumo")->y, 380) << "the burst starts again at the later stone";
  stage.advanceBy(800);
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_EQ(text("oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n2 TANE CANINIZ KALDI!!!");
}

TEST_F(Level3Test, TheLastLifeStopsEverything) {
  root->can = 1;
  // The life was taken by writing the field directly, so the display has to be brought into line
  // by hand.
  level->writeHud();
  playing();
  armed();
  onFairy(stone(1));
  onFairy(stone(2));
  onFairy(stone(3));
  ticks(1);
  EXPECT_EQ(root->can, 0) << "never below 0";
  // Stone 3 still lies where onFairy put it; had it been tested as well, it would have been parked
  // at -1000.
  EXPECT_EQ(stone(3).x, fairy().x - 20) << "the tests end with the last life";
  // With no life left even the main tick and the stick time stop, which run on after an ordinary
  // hit.
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2})
    EXPECT_FALSE(t->running());
  stage.advanceBy(800);
  EXPECT_EQ(level->state(), S::sceneGameOver);
  EXPECT_TRUE(shown("gameover"));
  EXPECT_FALSE(shown("oyunadonmc"));
  EXPECT_EQ(text("pano.can_txt"), "");
  // Restart in place: no stars, no stick, four lives, a fresh wave.
  level->yildizsay = 7;
  // A restart wipes what a continue keeps, so the stars are set to 7 and the stick is held
  // beforehand to show both being cleared.
  press("gameover.yeniden");
  EXPECT_EQ(level->state(), S::sceneRunning);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(level->yildizsay, 0);
  EXPECT_EQ(root->cubukac, 0);
  EXPECT_FALSE(shown("ates_btn"));
  EXPECT_TRUE(stick().visible);
  EXPECT_EQ(fairy().x, 300);
  EXPECT_TRUE(level->kaydir2->running());
  EXPECT_FALSE(level->zamanlev3->running());
}

TEST_F(Level3Test, ContinueKeepsStarsAndStick) {
  playing();
  armed();
  onFairy(star(1));
  ticks(1);
  fairy().x = 500;
  // The curtain swallows the release, so the button never hears of it and the firing pose stays
  // on. Going on has to put the standing pose back by itself, or she would be stuck in it.
  down("ates_btn");  // fire held as the stone comes
  onFairy(stone(7));
  ticks(1);
  stage.pointerUp(1, 400, 200);  // on the curtain: no release
  EXPECT_TRUE(shown("lumoates"));
  stage.advanceBy(5000);  // the stick time goes on behind the notice
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  // Five countdown ticks have passed since the pickup, which leaves 25.
  double geri = level->geri;
  EXPECT_LT(geri, 26);
  EXPECT_GT(geri, 0);
  press("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), S::sceneRunning);
  EXPECT_TRUE(shown("lumo3"));
  EXPECT_FALSE(shown("lumoates"));
  EXPECT_EQ(level->yildizsay, 1);
  EXPECT_EQ(root->cubukac, 1);
  EXPECT_EQ(root->atessay, 0);
  EXPECT_EQ(fairy().x, 300);
  EXPECT_FALSE(stick().visible) << "no pickup for a fairy holding the stick";
  EXPECT_EQ(stick().x, -1000);
  EXPECT_TRUE(shown("ates_btn"));
  EXPECT_FALSE(shown("perdebtn"));
  // The stick time is among those restarted because she still holds the stick.
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2})
    EXPECT_TRUE(t->running());
}

TEST_F(Level3Test, TheStickRunsOutBehindTheNotice) {
  playing();
  armed();
  // From 5 the countdown needs five ticks to reach 0 and a sixth to take the stick, so the 7
  // seconds below see it happen while the notice is up.
  level->geri = 5;
  onFairy(stone(2));
  ticks(1);
  stage.advanceBy(7000);
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  EXPECT_EQ(root->cubukac, 0);
  EXPECT_FALSE(shown("ates_btn"));
  EXPECT_FALSE(shown("gerisaymc"));
  press("oyunadonmc.returngame");
  EXPECT_TRUE(stick().visible) << "the unarmed fairy gets a pickup";
}

// For the tester's name the start sets den to 2, and stones then cost no life. Stars are still
// caught, so a level can be played to its end.
TEST_F(Level3Test, TestModeLetsStonesThrough) {
  root->kulad = kTester;
  playing();
  onFairy(stone(1));
  onFairy(star(1));
  ticks(1);
  EXPECT_EQ(level->den, 2);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(level->yildizsay, 1);
  press("startbtn.basla");  // hidden
  EXPECT_EQ(level->state(), S::sceneRunning);
}

// Stars are tested before stones, and both stars count even though the first already reaches the
// goal: 29 + 2 = 31. The goal test therefore has to accept more than 30, and the stone in the same
// tick costs nothing because the level is already won.
TEST_F(Level3Test, TheThirtiethStarEndsTheLevel) {
  playing();
  level->yildizsay = 29;
  onFairy(star(1));
  onFairy(star(2));
  onFairy(stone(1));  // skipped at 30 stars
  ticks(1);
  EXPECT_EQ(level->state(), S::sceneEndWalk);
  EXPECT_EQ(text("kalpgoster.kalp_txt"), "30/31");
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(root->levels, 4);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(stone(n).x, -1000) << n;
  EXPECT_EQ(stick().x, -1000);
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2})
    EXPECT_FALSE(t->running());
  // The walking figure takes the fairy's place on the next frame, not in the tick that wins the
  // level.
  stage.advanceBy(25);
  EXPECT_TRUE(shown("lumo3son"));
  EXPECT_FALSE(shown("lumo3"));
  EXPECT_EQ(at("lumo3son")->x, 400);
  EXPECT_EQ(at("lumo3son")->y, 406);
  // 200 frames, or 5 seconds, are enough for the figure to rise from 406 to -320, where the panels
  // open.
  stage.advanceBy(25 * 200);
  EXPECT_EQ(level->state(), S::sceneEndPanels);
  EXPECT_EQ(at("lumo3son")->y, -320);
  EXPECT_TRUE(shown("puanhesap"));
  auto* tally = dynamic_cast<levels::PlaceholderTally*>(level->tally());
  ASSERT_NE(tally, nullptr);
  EXPECT_EQ(tally->calls, 1);
  EXPECT_TRUE(shown("levelsonu"));
  EXPECT_TRUE(shown("exite"));
  press("ply");  // hidden; and a resume after the goal changes nothing anyway
  level->ply1();
  EXPECT_FALSE(level->kaydir2->running());
  at("puanhesap")->visible = false;  // the tally closed
  press("levelsonu.devam");
  EXPECT_TRUE(shown("levelsonu3"));
  // `level` is a bare pointer, and press() looks the button up through it a second time for the
  // release. Should the scene change on the way down, this share keeps the clip alive until then.
  auto keep = root->child("level3");
  press("levelsonu3.devam");
  EXPECT_EQ(root->scene(), 7);
}

TEST_F(Level3Test, OnAReplayLevelsRisesOnlyFromThree) {
  // Asking for the scene already shown does nothing, so the root has to leave for scene 2 before
  // enter(3) can build a new level with these values.
  root->gotoScene(2);
  root->mapten = 1;
  root->levels = 6;
  enter(3);
  playing();
  level->yildizsay = 29;
  onFairy(star(1));
  ticks(1);
  EXPECT_EQ(level->state(), S::sceneEndWalk);
  // Finishing level 3 raises levels from 3 to 4, but here it is already 6 and must neither rise
  // nor fall back to 4.
  EXPECT_EQ(root->levels, 6);
}

// A resume must not start the stick time for an unarmed fairy, so the test pauses twice, once
// without and once with the stick.
TEST_F(Level3Test, PauseStopsAllFiveAndResumeArmsOnlyAStick) {
  playing();
  press("pse");
  EXPECT_EQ(level->state(), S::scenePaused);
  EXPECT_TRUE(shown("perdebtn"));
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2})
    EXPECT_FALSE(t->running());
  press("ply");
  EXPECT_EQ(level->state(), S::sceneRunning);
  EXPECT_FALSE(level->zamanlev3->running());
  for (const auto& t : {level->zaman, level->buzkay, level->kaydir, level->kaydir2}) EXPECT_TRUE(t->running());
  armed();
  press("pse");
  EXPECT_FALSE(level->zamanlev3->running());
  press("ply");
  EXPECT_TRUE(level->zamanlev3->running());
  // Pause during a notice changes nothing.
  onFairy(stone(1));
  ticks(1);
  // Called directly because the curtain may cover the button; the method itself has to refuse in
  // this state, and the main tick still running shows that it did.
  level->pse1();
  EXPECT_EQ(level->state(), S::sceneLifeLost);
  EXPECT_TRUE(level->kaydir2->running());
}

TEST_F(Level3Test, TheIcePathScrollsAndJumpsBack) {
  playing();
  double y = at("buzyol")->y;
  EXPECT_EQ(y, -480);
  ticks(1);
  EXPECT_EQ(at("buzyol")->y, -472);
  // The path moves 8 a tick, so 60 ticks cover 480 and bring it from -480 to 0, where it jumps
  // back within the same tick.
  ticks(59);
  EXPECT_EQ(at("buzyol")->y, -480) << "at 0 it goes back to -480";
}

TEST_F(Level3Test, TheTimeLimitLeavesAHeldStickOnScreen) {
  playing();
  armed();
  stage.advanceBy(2000);
  ASSERT_TRUE(shown("gerisaymc"));
  // The play clock is put just short of its limit, so that the next second ends the round without
  // quarter of an hour of game time.
  level->dakika = 14;
  level->saniye = 60;
  stage.advanceBy(1000);
  EXPECT_EQ(level->state(), S::sceneAwaitingStart);
  EXPECT_TRUE(shown("startbtn"));
  EXPECT_TRUE(shown("ates_btn"));
  EXPECT_TRUE(shown("gerisaymc"));
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2})
    EXPECT_FALSE(t->running());
  // The stick and its countdown stay on screen but their timer has stopped, so the text must not
  // change in the 3 seconds. The next start press is what clears them.
  std::string shownTime = text("gerisaymc.gerisay_txt");
  stage.advanceBy(3000);
  EXPECT_EQ(text("gerisaymc.gerisay_txt"), shownTime);
  press("startbtn.basla");
  EXPECT_FALSE(shown("ates_btn"));
  EXPECT_FALSE(shown("gerisaymc"));
  EXPECT_EQ(root->cubukac, 0);
  EXPECT_EQ(fairy().currentFrame(), StoneFairy::kFront);
  EXPECT_TRUE(shown("lumo3.sakol"));
}

// Asking to exit also stops the main tick and the stick time, which had run on behind the notice.
// Answering no brings back the notice but starts no timer; that is left to the continue button.
TEST_F(Level3Test, ExitAnsweredNoLeavesTheSceneHalted) {
  playing();
  armed();
  onFairy(stone(1));
  ticks(1);
  stage.advanceBy(800);
  ASSERT_EQ(level->state(), S::sceneContinuePrompt);
  press("exite.exite");
  EXPECT_EQ(level->state(), S::sceneExitPrompt);
  EXPECT_FALSE(shown("perdebtn"));
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2})
    EXPECT_FALSE(t->running());
  press("oyundancikmc.hayir");
  EXPECT_EQ(level->state(), S::sceneContinuePrompt);
  double geri = level->geri;
  stage.advanceBy(3000);
  EXPECT_EQ(level->geri, geri) << "nothing moves";
  press("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), S::sceneRunning);
  for (const auto& t : {level->zaman, level->zamanlev3, level->buzkay, level->kaydir, level->kaydir2})
    EXPECT_TRUE(t->running());
}

// The level was passed before (levels and leveltut are 9), so leaving a replay drops the score to
// 0. It keeps neither the 500 of this run nor the 480 in puantut.
TEST_F(Level3Test, ExitOnAReplayOfAPassedLevelZeroesTheScore) {
  root->gotoScene(2);
  root->mapten = 1;
  root->levels = 9;
  root->leveltut = 9;
  root->puantut = 480;
  enter(3);
  playing();
  root->puan = 500;
  root->can = 1;
  onFairy(stone(1));
  ticks(1);
  stage.advanceBy(800);
  ASSERT_EQ(level->state(), S::sceneGameOver);
  press("exite.exite");
  EXPECT_EQ(root->puan, 0);
}

TEST_F(Level3Test, TheOfferComesAtTwoLives) {
  playing();
  // The offer depends on the lives left after the hit, so 3 is set here to let a single stone
  // bring it up.
  root->can = 3;
  onFairy(stone(4));
  ticks(1);
  EXPECT_EQ(root->can, 2);
  EXPECT_TRUE(shown("odulbildirmc"));
  press("odulbildirmc.hayir");
  EXPECT_FALSE(shown("odulbildirmc"));
}

}  // namespace
}  // namespace stonetest
