// The level frame through its states, driven like the player drives it.
#include "frame_fixture.h"
#include "levels/frame/panels.h"

namespace frametest {
namespace {

using S = SceneState;

// Helpers for the tests that need a level already running. Tests of the start panel itself call
// enter and go through the button or stb2 on their own.
struct FrameTest : FrameFixture {
  // Calls the start handler directly instead of tapping the button, so it works the same for each
  // level. The state is checked with EXPECT because ASSERT returns without a value and cannot
  // stand in a function that returns a pointer.
  TestLevel* started(int n) {
    TestLevel* l = enter(n);
    l->stb2();
    EXPECT_EQ(l->state(), S::sceneRunning);
    return l;
  }
  // Joins the two fields exactly as they are drawn, without padding. "00:04" and "0:4" therefore
  // count as different clocks, which the time limit and level end tests rely on.
  std::string clock(TestLevel* l) { return text(l, "pano.dakika_txt") + ":" + text(l, "pano.saniye_txt"); }
};

TEST_F(FrameTest, LivesAndTheOfferFromFourToNone) {
  TestLevel* l = enter(1);
  tap("o1l1.startbtn.basla");
  ASSERT_EQ(l->state(), S::sceneRunning);
  EXPECT_EQ(root->interad, 1);
  struct Step {
    double lives;
    bool offer;
  };
  // Lives run from 4 down: the three hits leave 3, 2 and 1, and the advert offer comes up at 2
  // alone. Each round ends in a continue, so the next hit finds the level running again.
  for (Step s : {Step{3, false}, Step{2, true}, Step{1, false}}) {
    ASSERT_TRUE(l->hit());
    // The first hit has already moved the state to sceneLifeLost, so a second one in the same tick
    // is refused and takes no further life.
    EXPECT_FALSE(l->hit()) << "one life a tick";
    EXPECT_EQ(l->state(), S::sceneLifeLost);
    EXPECT_TRUE(shown(l, "maskebtn"));
    EXPECT_EQ(root->can, s.lives);
    EXPECT_EQ(text(l, "pano.can_txt"), platform::num_to_text(s.lives));
    EXPECT_EQ(shown(l, "odulbildirmc"), s.offer) << s.lives;
    l->notice();
    EXPECT_EQ(l->state(), S::sceneContinuePrompt);
    EXPECT_TRUE(shown(l, "oyunadonmc"));
    EXPECT_TRUE(shown(l, "exite"));
    if (s.offer) tap("o1l1.odulbildirmc.hayir");
    EXPECT_FALSE(shown(l, "odulbildirmc"));
    tap("o1l1.oyunadonmc.donbtn");
    EXPECT_EQ(l->state(), S::sceneRunning);
    EXPECT_FALSE(shown(l, "maskebtn"));
    EXPECT_FALSE(shown(l, "exite"));
  }
  // The start made it 1 and the three continues added one each: 1 + 3 = 4.
  EXPECT_EQ(root->interad, 4);
  EXPECT_EQ(played("dusmeses"), 3);
  // The fourth hit takes the last life, so the notice leads to the game over panel and the lives
  // field is blanked instead of showing 0.
  loseLife(l);
  EXPECT_EQ(root->can, 0);
  EXPECT_EQ(l->state(), S::sceneGameOver);
  EXPECT_TRUE(shown(l, "gameover"));
  EXPECT_FALSE(shown(l, "oyunadonmc"));
  EXPECT_EQ(text(l, "pano.can_txt"), "");
  l->donstb2();  // no continue from a game over
  EXPECT_EQ(l->state(), S::sceneGameOver);
}

// The root's entries `cikis` ... `cikis8` reach the shown level's frame: the
// panels by language and lives, and the state they lead to.
TEST_F(FrameTest, RootNoticeFillsTheShownLevelsPanels) {
  TestLevel* l = enter(3);
  tap("level3.startbtn.basla");
  root->dil = "trk";
  root->can = 3;
  // Takes the 3 lives set above down to 2, which is the number the Turkish notice must show. The
  // panels wait for the root's call.
  ASSERT_TRUE(l->hit());
  root->cikis5();  // another level's notice touches nothing here
  EXPECT_EQ(l->state(), S::sceneLifeLost);
  EXPECT_FALSE(shown(l, "oyunadonmc"));
  root->cikis3();
  EXPECT_EQ(l->state(), S::sceneContinuePrompt);
  EXPECT_TRUE(shown(l, "oyunadonmc"));
  EXPECT_FALSE(shown(l, "gameover"));
  EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n2 TANE CANINIZ KALDI!!!");
  EXPECT_TRUE(shown(l, "exite"));
  EXPECT_FALSE(shown(l, "gameend"));

  tap("level3.oyunadonmc.donbtn");
  ASSERT_EQ(l->state(), S::sceneRunning);
  root->dil = "eng";
  // With one life left the next hit reaches 0, and the same root entry now opens the game over
  // panel instead of the continue panel.
  root->can = 1;
  ASSERT_TRUE(l->hit());
  root->cikis3();
  EXPECT_EQ(l->state(), S::sceneGameOver);
  EXPECT_TRUE(shown(l, "gameover"));
  EXPECT_FALSE(shown(l, "oyunadonmc"));
  for (const char* f : {"pano.saniye_txt", "pano.dakika_txt", "pano.can_txt", "pano.puan_txt"})
    EXPECT_EQ(text(l, f), "") << f;
  EXPECT_FALSE(shown(l, "exite"));
  EXPECT_TRUE(shown(l, "gameend"));
}

TEST_F(FrameTest, BigStoneHintShowsOncePerArming) {
  root->dil = "eng";
  TestLevel* l = enter(1);
  // The test level's layout makes the walk clips alone, so the hint has to be added by hand under
  // the name the frame looks up.
  auto hint = platform::make<platform::Sprite>();
  hint->name = "tasmesaj";
  hint->visible = false;
  l->addChild(hint);
  tap("o1l1.startbtn.letsgo");
  root->can = 4;
  // 0 arms the hint. Showing it writes 1, so the second notice below must leave it hidden although
  // the level and the language are the same.
  root->tmsj = 0;
  ASSERT_TRUE(l->hit());
  root->cikis();
  EXPECT_TRUE(hint->visible);
  EXPECT_EQ(root->tmsj, 1);
  EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), "YOU LOST A LİVE!! \n YOU HAVE JUST 3 LİVES !!");
  hint->visible = false;
  tap("o1l1.oyunadonmc.returngame");
  ASSERT_EQ(l->state(), S::sceneRunning);
  ASSERT_TRUE(l->hit());
  l->notice();
  EXPECT_FALSE(hint->visible) << "not armed again";
  EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), "YOU LOST A LİVE!! \n YOU HAVE JUST 2 LİVES !!");
}

TEST_F(FrameTest, OfferDependsOnAdvertsShownAndTheHitsLimit) {
  struct Case {
    int level;
    double reklamsay;
    double limit;  // -1: the row's
    bool offer;
  } cases[] = {
      {1, 0, -1, true}, {1, 1, -1, true}, {1, 2, -1, false}, {5, 2, -1, false},
      {2, 3, 4, true},  {2, 4, 4, false}, {2, 3, -1, false},  // level 2's stones offer up to 4
  };
  // The offer needs an advert count below the limit: level 1 still offers at 1 but not at 2. Level
  // 2 at 3 offers under a passed limit of 4, but not under its row's own.
  for (const auto& c : cases) {
    root->gotoScene(2);
    TestLevel* l = started(c.level);
    // Lives and advert count are set after the start because entry puts the lives back to 4 and
    // the start clears reklamsay. The hit then leaves 2 lives, the count at which an offer is
    // possible.
    root->can = 3;
    root->reklamsay = c.reklamsay;
    ASSERT_TRUE(l->hit(c.limit));
    EXPECT_EQ(shown(l, "odulbildirmc"), c.offer) << "level " << c.level << " reklamsay " << c.reklamsay;
    // Level 5 calls its notice at once.
    EXPECT_EQ(l->state() == S::sceneContinuePrompt, c.level == 5);
  }
}

TEST_F(FrameTest, EffectsOffSilenceTheHitAndHoldUntilSwitchedOn) {
  TestLevel* l = started(1);
  // This button switches the sound effects and does not pause the game; pausing is done with pse
  // and ply. Here it sets seskis to 1 and swaps places with play_btn.
  tap("o1l1.pause_btn");
  EXPECT_EQ(l->seskis, 1);
  EXPECT_TRUE(shown(l, "play_btn"));
  EXPECT_FALSE(shown(l, "pause_btn"));
  l->hit();
  EXPECT_EQ(played("dusmeses"), 0);
  l->notice();
  tap("o1l1.play_btn");  // in any state
  EXPECT_EQ(l->seskis, 0);
  // The continue is needed before the second hit, as a hit counts in the running state. The play
  // count of 1 then comes from this hit alone, since the first was silent.
  l->donstb2();
  l->hit();
  EXPECT_EQ(played("dusmeses"), 1);
}

TEST_F(FrameTest, ClockCountsSixtySecondsAndTurnsTheMinute) {
  TestLevel* l = started(1);
  stage.advanceBy(59000);
  EXPECT_EQ(clock(l), "00:59");
  stage.advanceBy(1000);
  // The minute turns after 60 is shown, not on it: second 60 reads "00:60" and second 61 reads
  // "01:01", so "01:00" does not appear. ekzaman goes on counting the whole time, 61 here.
  EXPECT_EQ(clock(l), "00:60");
  stage.advanceBy(1000);
  EXPECT_EQ(clock(l), "01:01");
  EXPECT_EQ(l->ekzaman, 61);
  // Paused, the clock stands.
  l->pse1();
  stage.advanceBy(10000);
  EXPECT_EQ(clock(l), "01:01");
  l->ply1();
  stage.advanceBy(1000);
  EXPECT_EQ(clock(l), "01:02");
}

TEST_F(FrameTest, TimeLimitReturnsToTheStartPanel) {
  struct Case {
    int level;
    int seconds;  // the running second on which the limit falls
  } cases[] = {{1, 541}, {2, 541}, {3, 901}, {8, 901}};
  for (const auto& c : cases) {
    root->gotoScene(2);
    root->dil = "eng";
    TestLevel* l = started(c.level);
    // Stops one second short of the limit. 541 seconds are 9 * 60 + 1 and 901 are 15 * 60 + 1,
    // which is why the clock then stands at "9:1" or "15:1", in plain digits.
    stage.advanceBy((c.seconds - 1) * 1000.0);
    EXPECT_EQ(l->state(), S::sceneRunning) << c.level;
    int ticks = l->ticks;
    EXPECT_GT(ticks, 0);
    stage.advanceBy(1000);
    EXPECT_EQ(l->state(), S::sceneAwaitingStart) << c.level;
    EXPECT_EQ(clock(l), c.seconds == 541 ? "9:1" : "15:1");
    EXPECT_TRUE(shown(l, "startbtn"));
    EXPECT_TRUE(shown(l, "gameend"));
    EXPECT_FALSE(shown(l, "exite"));
    EXPECT_EQ(l->limits, 1);
    stage.advanceBy(5000);
    // The tick count was taken one second before the limit. At 25 ms a tick that second holds at
    // most 1000 / 25 = 40 ticks, so the five seconds after the limit must add none.
    EXPECT_LE(l->ticks, ticks + 40);  // the game tick stopped with the limit
    EXPECT_EQ(clock(l), c.seconds == 541 ? "9:1" : "15:1");
    // A new attempt counts from 0 again.
    l->lgb2();
    EXPECT_EQ(l->state(), S::sceneRunning);
    stage.advanceBy(1000);
    EXPECT_EQ(clock(l), "00:01");
    root->dil = "trk";
  }
}

TEST_F(FrameTest, ContinueRestartsTheClockWhereItStood) {
  TestLevel* l = started(3);
  stage.advanceBy(5000);
  l->hit();
  int ticks = l->ticks;
  // Between the hit and the continue both the game tick and the clock stand still, so these three
  // seconds must not show up in either.
  stage.advanceBy(3000);
  EXPECT_EQ(l->ticks, ticks);
  EXPECT_EQ(clock(l), "00:05");
  l->donstb2();  // the burst has not ended yet: no continue
  EXPECT_EQ(l->state(), S::sceneLifeLost);
  l->notice();
  EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n3 TANE CANINIZ KALDI!!!");
  root->lumofirst = 1;
  // Continues through the second handler, which does the same as donstb2. The clock goes on from 5
  // to 6 instead of starting over, interad goes from 1 to 2 and lumofirst is cleared.
  l->retb2();
  EXPECT_EQ(l->state(), S::sceneRunning);
  EXPECT_EQ(l->continues, 1);
  EXPECT_EQ(root->interad, 2);
  EXPECT_EQ(root->lumofirst, 0);
  stage.advanceBy(1000);
  EXPECT_EQ(clock(l), "00:06");
  EXPECT_GT(l->ticks, ticks);
  l->retb2();  // while running: nothing
  EXPECT_EQ(root->interad, 2);
}

TEST_F(FrameTest, GameOverRestartsInPlaceOrThroughItsPassScene) {
  // Level 1 restarts in place with a fresh score.
  TestLevel* l = started(1);
  root->puan = root->puanic = 20;
  root->reklamsay = 1;
  // Four hits use up the four lives. The continue follows the first three; after the fourth the
  // level is at game over, where a continue would be refused.
  for (int i = 0; i < 4; ++i) {
    loseLife(l);
    if (i < 3) l->donstb2();
  }
  stage.advanceBy(4000);
  ASSERT_EQ(l->state(), S::sceneGameOver);
  tap("o1l1.gameover.yeniden");
  EXPECT_EQ(l->state(), S::sceneRunning);
  EXPECT_EQ(l->restarts, 1);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(root->puan, 0);
  EXPECT_EQ(root->puanic, 0);
  EXPECT_EQ(root->reklamsay, 0);
  EXPECT_EQ(root->interad, 0);
  EXPECT_EQ(text(l, "pano.can_txt"), "4");
  EXPECT_FALSE(shown(l, "gameover"));
  // One second after the restart reads "00:01", so a restart counts from 0, unlike a continue,
  // which keeps the time.
  stage.advanceBy(1000);
  EXPECT_EQ(clock(l), "00:01");

  // Level 3 restores the confirmed score, and 0 on a map replay of a passed level.
  struct Case {
    double mapten, levels, leveltut, puan;
  } cases[] = {{0, 3, 3, 70}, {1, 9, 9, 0}, {0, 3, 2, 95}};
  // With leveltut 3 the score goes back from 95 to the 70 in puantut, and with leveltut 2 the 95
  // stays. In the replay case, mapten 1 with levels 9, it becomes 0. One life is set so that a
  // single loss is enough for game over.
  for (const auto& c : cases) {
    root->gotoScene(2);
    root->mapten = c.mapten;
    root->levels = c.levels;
    TestLevel* l3 = started(3);
    root->leveltut = c.leveltut;
    root->puantut = 70;
    root->puan = 95;
    root->can = 1;
    loseLife(l3);
    l3->gostb2();
    EXPECT_EQ(root->puan, c.puan) << c.mapten << " " << c.levels << " " << c.leveltut;
    EXPECT_EQ(root->can, 4);
    EXPECT_EQ(l3->state(), S::sceneRunning);
  }
  // Ends the map replay setting, so that it cannot change how the levels below are entered.
  root->mapten = 0;

  // Levels 2 and 8 enter their scene again through 18 and 19.
  for (int n : {2, 8}) {
    root->gotoScene(2);
    TestLevel* old = started(n);
    root->can = 1;
    root->reklamsay = 1;
    loseLife(old);
    // The restart leaves the scene and enters it again, which drops the old clip. A weak pointer
    // can still tell whether it went, while `old` must not be used after patb2, so the new clip is
    // fetched through level().
    std::weak_ptr<platform::DisplayObject> gone = old->weak_from_this();
    old->patb2();
    EXPECT_EQ(root->scene(), levels::level_row(n)->scene);
    TestLevel* fresh = level();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(gone.expired() || gone.lock()->disposed());
    EXPECT_EQ(fresh->state(), S::sceneAwaitingStart);
    EXPECT_TRUE(shown(fresh, "startbtn"));
    EXPECT_EQ(root->can, 4);
    EXPECT_EQ(root->reklamsay, 0);
    EXPECT_EQ(root->interad, 0);
  }
}

// Exit with each interad and music case under each advert behaviour.
TEST_F(FrameTest, ExitConfirmationLeadsToTheMainScreen) {
  struct Ads {
    platform::AdFill fill;
    const char* name;
  } modes[] = {
      {platform::AdFill::fill, "fill"}, {platform::AdFill::nofill, "nofill"}, {platform::AdFill::noshow, "noshow"}};
  for (const auto& m : modes) {
    // Builds a new world for each advert behaviour, because the fill mode is handed over when the
    // world is built.
    build(m.fill);
    for (double interad : {0, 1, 2, 3, 4, 5}) {
      for (bool music : {false, true}) {
        SCOPED_TRACE(std::string(m.name) + " interad " + platform::num_to_text(interad) + (music ? " music" : ""));
        root->gotoScene(2);
        root->fonseskis = music ? 0 : 1;
        root->oyunmuzkis = 0;
        TestLevel* l = enter(2);
        // Set after entering, since entry resets interad to 0 and would wipe the case's value.
        root->interad = interad;
        stage.advanceBy(10);  // the interstitial loads
        tap("o1l2.exite.exite");
        ASSERT_EQ(l->state(), S::sceneExitPrompt);
        EXPECT_EQ(root->oyunmuzkis, music ? 1 : 0);
        EXPECT_FALSE(shown(l, "exite"));
        tap("o1l2.oyundancikmc.evet");
        // An interstitial comes up when the advert fills, interad is 1 or 4 and the music is off.
        // In every other combination the exit goes straight to scene 2, so a failed advert must
        // not hold the player back.
        bool advert = m.fill == platform::AdFill::fill && (interad == 1 || interad == 4) && !music;
        if (advert) {
          // While the advert is up the root waits in scene 5. Closing it is what leads on to scene
          // 2.
          EXPECT_EQ(root->scene(), 5);
          ASSERT_TRUE(ads->advert_showing());
          stage.advanceBy(3100);
          tap("advert.close");
        }
        stage.advanceBy(10);
        EXPECT_EQ(root->scene(), 2);
        EXPECT_FALSE(ads->advert_showing());
      }
    }
  }
}

TEST_F(FrameTest, ExitAnsweredNoLeavesTheLevelAsItWas) {
  TestLevel* l = started(1);
  root->levels = 1;
  root->puan = 30;
  root->puanic = 20;
  loseLife(l);
  tap("o1l1.exite.exite");
  // 30 points less the 20 in puanic leave 10 while the confirmation is open. Answering no adds the
  // 20 back, so opening and closing the prompt costs no points.
  EXPECT_EQ(root->puan, 10);  // the attempt's points come off
  l->donstb2();               // under the confirmation: nothing
  EXPECT_EQ(l->state(), S::sceneExitPrompt);
  tap("o1l1.oyundancikmc.hayir");
  EXPECT_FALSE(shown(l, "oyundancikmc"));
  // The prompt remembers the state it was opened from and goes back to it, so the continue button
  // works again afterwards.
  EXPECT_EQ(l->state(), S::sceneContinuePrompt);
  EXPECT_EQ(root->puan, 30);
  EXPECT_TRUE(shown(l, "oyunadonmc"));
  EXPECT_FALSE(shown(l, "exite"));  // the pressed button stays hidden
  tap("o1l1.oyunadonmc.donbtn");
  EXPECT_EQ(l->state(), S::sceneRunning);
  // While running there is no exit.
  l->edstb2();
  EXPECT_EQ(l->state(), S::sceneRunning);

  // Levels 3 to 8 stop their timers and hide the curtain; no stays halted.
  TestLevel* l5 = (root->gotoScene(2), started(5));
  l5->hit();
  ASSERT_EQ(l5->state(), S::sceneContinuePrompt);
  // The hit has already stopped the tick. It is started again by hand so that the check below
  // shows the exit handler stopping it.
  l5->tick->start();  // a tick that runs on behind the notice
  l5->edstb2();
  EXPECT_FALSE(l5->tick->running());
  EXPECT_FALSE(shown(l5, "perdebtn"));
  tap("level5.oyundancikmc.hayir");
  EXPECT_EQ(l5->state(), S::sceneContinuePrompt);
  EXPECT_FALSE(l5->tick->running());
}

TEST_F(FrameTest, PauseOnlyWhileRunningResumeOnlyWhilePaused) {
  TestLevel* l = enter(1);
  // Before the start there is nothing to pause: the tap changes neither the state nor the buttons.
  tap("o1l1.pse");
  EXPECT_EQ(l->state(), S::sceneAwaitingStart);
  EXPECT_FALSE(shown(l, "ply"));
  l->stb2();
  stage.advanceBy(100);
  tap("o1l1.pse");
  EXPECT_EQ(l->state(), S::scenePaused);
  EXPECT_TRUE(shown(l, "maskebtn"));
  EXPECT_TRUE(shown(l, "ply"));
  EXPECT_FALSE(shown(l, "pse"));
  int ticks = l->ticks;
  stage.advanceBy(1000);
  EXPECT_EQ(l->ticks, ticks);
  // Already paused, so this call is dropped and the actors' pause hook stays at one call. The same
  // holds for the second ply1 below, once the level runs again.
  l->pse1();
  EXPECT_EQ(l->pauses, 1);
  tap("o1l1.ply");
  EXPECT_EQ(l->state(), S::sceneRunning);
  EXPECT_FALSE(shown(l, "maskebtn"));
  stage.advanceBy(100);
  EXPECT_GT(l->ticks, ticks);
  l->ply1();
  EXPECT_EQ(l->resumes, 1);

  // After the goal neither pause nor resume restarts the game tick.
  l->sonyurume();
  l->pse1();
  l->ply1();
  EXPECT_EQ(l->state(), S::sceneEndWalk);
  EXPECT_FALSE(l->tick->running());
  EXPECT_FALSE(l->zaman->running());
}

TEST_F(FrameTest, RewardedAdvertAddsLivesOnceAndWritesTheRewardText) {
  struct Case {
    const char* dil;
    int level;
    double lives_before;
    const char* loading;
    const char* text;
  } cases[] = {
      {"trk", 1, 2, "REKLAM YÜKLENİYOR!!!!", "KAZANDIĞINIZ CANINIZLA BİRLİKTE \n3 TANE CANINIZ KALDI!!!"},
      {"eng", 1, 2, "AD LOADİNG!!!!", "YOUR LIVES WITH YOUR WIN JUST \n3 LIVES !!"},
      {"eng", 3, 2, "AD LOADING!!!!", "YOUR LIVES WITH YOUR WIN JUST \n3 LIVES !!"},
  };
  for (const auto& c : cases) {
    root->gotoScene(2);
    root->dil = c.dil;
    TestLevel* l = started(c.level);
    // One more than the case's number, because loseLife takes one: 3 becomes 2, the offer opens,
    // and the reward brings it back to 3.
    root->can = c.lives_before + 1;
    loseLife(l);
    ASSERT_TRUE(shown(l, "odulbildirmc"));
    std::string inst = levels::level_row(c.level)->instance;
    l->ob1();
    l->ob2();  // asked twice: one advert
    auto banner = root->childAs<shell::MesajBanner>("mesajanamc");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->text(), c.loading);
    stage.advanceBy(10);
    ASSERT_TRUE(ads->advert_showing());
    EXPECT_EQ(l->reklamac, 1);
    // The advert is counted when it shows. The reward must not count it a second time, so
    // reklamsay is still 1 after closing, while reklamac goes back to 0.
    EXPECT_EQ(root->reklamsay, 1);
    stage.advanceBy(3100);
    tap("advert.close");
    stage.advanceBy(10);
    EXPECT_EQ(root->can, c.lives_before + 1);
    EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), c.text);
    EXPECT_EQ(text(l, "pano.can_txt"), "3");
    EXPECT_FALSE(shown(l, "odulbildirmc"));
    EXPECT_FALSE(banner->visible);
    EXPECT_EQ(l->reklamac, 0);
    EXPECT_EQ(root->reklamsay, 1);
    EXPECT_EQ(l->state(), S::sceneContinuePrompt);
    EXPECT_EQ(level(), l);  // the scene was not built again
  }
  root->dil = "trk";
}

TEST_F(FrameTest, RewardTextsAndRewardsOfOtherKinds) {
  TestLevel* l = started(4);
  root->can = 1;
  l->hit();
  l->notice();
  // A reward of a type other than "Reward" is ignored, whatever its amount: the lives stay at 0
  // and the game over stands.
  l->rewardHandler({"Coins", 5});
  EXPECT_EQ(root->can, 0);
  EXPECT_EQ(l->state(), S::sceneGameOver);
  // A reward undoes the game over.
  root->dil = "eng";
  l->rewardHandler({"Reward", 1});
  EXPECT_EQ(root->can, 1);
  EXPECT_EQ(l->state(), S::sceneContinuePrompt);
  EXPECT_FALSE(shown(l, "gameover"));
  EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), "YOUR LIVE WITH YOUR WIN JUST \n1 LIVE !!");
  root->dil = "trk";
}

TEST_F(FrameTest, RewardBeforeTheFallEndsIsReplacedByTheNotice) {
  TestLevel* l = started(1);
  root->can = 3;
  ASSERT_TRUE(l->hit());
  // The hit left 2 lives and the reward makes 3 while the fall is still running. The text is
  // written at once but the state waits for the notice, which then writes its own text with the
  // new count of 3.
  l->rewardHandler({"Reward", 1});
  EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), "KAZANDIĞINIZ CANINIZLA BİRLİKTE \n3 TANE CANINIZ KALDI!!!");
  EXPECT_EQ(l->state(), S::sceneLifeLost);
  l->notice();
  EXPECT_EQ(text(l, "oyunadonmc.mesaj_txt"), "BİR CANINIZ GİTTİ!! \n3 TANE CANINIZ KALDI!!!");
  EXPECT_EQ(l->state(), S::sceneContinuePrompt);
}

TEST_F(FrameTest, AdvertThatFailsLeavesTheOfferAndCountsNothing) {
  for (auto fill : {platform::AdFill::nofill, platform::AdFill::noshow}) {
    build(fill);
    TestLevel* l = started(1);
    root->can = 3;
    loseLife(l);
    tap("o1l1.odulbildirmc.evet");
    // Long enough for the failure to arrive. reklamac must be back at 0 and the offer still open,
    // so that the player can ask again or decline.
    stage.advanceBy(4000);
    EXPECT_FALSE(ads->advert_showing());
    EXPECT_EQ(root->reklamsay, 0);
    EXPECT_EQ(root->can, 2);
    EXPECT_EQ(l->reklamac, 0);
    EXPECT_TRUE(shown(l, "odulbildirmc"));
    tap("o1l1.odulbildirmc.hayir");
    EXPECT_FALSE(shown(l, "odulbildirmc"));
  }
}

TEST_F(FrameTest, AdvertEventsAfterTheSceneIsGoneTouchNothing) {
  TestLevel* l = started(1);
  root->can = 3;
  loseLife(l);
  l->ob1();  // loading
  // Leaves the scene while the advert is still loading. The level clip goes with it, so the checks
  // use the root and the adverts, not `l`.
  root->gotoScene(2);
  stage.advanceBy(5000);
  EXPECT_FALSE(ads->advert_showing());
  EXPECT_EQ(root->reklamsay, 0);
  // And an advert that shows while the scene is left goes with it.
  TestLevel* again = started(1);
  root->can = 3;
  loseLife(again);
  again->ob1();
  stage.advanceBy(10);
  ASSERT_TRUE(ads->advert_showing());
  root->gotoScene(2);
  stage.advanceBy(5000);
  EXPECT_FALSE(ads->advert_showing());
  // The lost life stays lost: 3 - 1 = 2, with no reward for an advert that was cut off by leaving
  // the scene.
  EXPECT_EQ(root->can, 2);
}

TEST_F(FrameTest, LevelEndWalksOnceThenTheEndPanels) {
  // Finishing a level raises `levels` when the level is the newest one reached, even from the map:
  // level 5 with mapten 1 and levels 5 gives 6. Frames are the first step over the edge: for level
  // 1, 130 + 4 * 185 = 870 is not yet past 870, and step 186 gives 874. The walker is then put at
  // its resting place, 850.
  struct Case {
    int level;
    double mapten, levels_before, levels_after;
    int frames;  // of the walk
    double rest;
  } cases[] = {
      {1, 0, 1, 2, 186, 850},                            // 130 -> past 870 at 4 a frame
      {1, 1, 5, 5, 186, 850},                            // a replay leaves `levels`
      {2, 0, 2, 3, 181, 890},                            // past 850
      {2, 1, 9, 9, 181, 890},  {3, 0, 3, 4, 105, -320},  // from y 100 up to -320
      {5, 0, 5, 6, 134, -400},                           // from x 400 left to -400
      {5, 1, 5, 6, 134, -400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    root->gotoScene(2);
    root->mapten = c.mapten;
    root->levels = c.levels_before;
    TestLevel* l = started(c.level);
    // Starting level 1 in normal play writes 1 to `levels`, so the case's value is put in again
    // before the goal is reached.
    root->levels = c.levels_before;
    const auto& leg = l->row().walk[0];
    auto walker = l->find(leg.clip);
    l->sonyurume();
    l->sonyurume();  // once per reached goal
    EXPECT_EQ(root->levels, c.levels_after);
    EXPECT_EQ(l->state(), S::sceneEndWalk);
    // Runs all but the last frame of the walk. The single 25 ms step after it must be the one that
    // ends the walk and opens the panels.
    stage.advanceBy(25.0 * (c.frames - 1));
    EXPECT_EQ(l->state(), S::sceneEndWalk);
    EXPECT_FALSE(shown(l, "levelsonu"));
    stage.advanceBy(25);
    ASSERT_EQ(l->state(), S::sceneEndPanels);
    EXPECT_EQ(leg.dy != 0 ? walker->y : walker->x, c.rest);
    auto* tally = dynamic_cast<levels::PlaceholderTally*>(l->tally());
    ASSERT_TRUE(tally);
    EXPECT_TRUE(tally->visible);
    EXPECT_EQ(tally->calls, 1);
    EXPECT_TRUE(shown(l, "levelsonu"));
    EXPECT_TRUE(shown(l, "exite"));
    // The tally has to lie above the end panel, so that the panel's button is reached after the
    // tally is closed.
    EXPECT_LT(l->getChildIndex(l->find("levelsonu").get()), l->getChildIndex(tally));
    stage.advanceBy(1000);
    EXPECT_EQ(tally->calls, 1);
    EXPECT_EQ(l->legs, 1);
    std::string inst = l->row().instance;
    l->dev22();  // the second panel is not up yet
    EXPECT_EQ(root->scene(), l->row().scene);
    tally->visible = false;  // the tally's close button uncovers the end panel
    tap(inst + ".levelsonu.devam");
    ASSERT_TRUE(shown(l, l->row().second_panel));
    const levels::LevelRow& row = l->row();  // the clip goes with its scene
    tap(inst + "." + row.second_panel + ".contin");
    EXPECT_EQ(root->scene(), row.next_scene);
  }
  root->mapten = 0;
}

// Only the runners' level end writes the clock again, in plain digits; the
// other levels leave it as it stood.
TEST_F(FrameTest, LevelEndRewritesTheClockOnlyInTheRunners) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    root->gotoScene(2);
    TestLevel* l = started(n);
    stage.advanceBy(4000);
    ASSERT_EQ(clock(l), "00:04");
    l->sonyurume();
    // Levels 1 and 2 write the clock again without leading zeros.
    EXPECT_EQ(clock(l), n <= 2 ? "0:4" : "00:04");
  }
}

TEST_F(FrameTest, LevelEightWalksToTheBookAndEndsOnSceneThree) {
  TestLevel* l = started(8);
  auto carrier = l->find("lumosonkitap");
  auto walker = l->find("lumoson");
  walker->x = 650;
  carrier->x = 100;
  l->sonyurume();
  // At 3 a frame, 163 frames bring the walker from 650 to 650 - 489 = 161, just short of 160. The
  // next frame ends the first leg and the walker rests at 160.
  stage.advanceBy(25 * 163);
  EXPECT_EQ(l->legs, 0);
  stage.advanceBy(25);
  EXPECT_EQ(l->legs, 1);
  EXPECT_EQ(walker->x, 160);
  // The hook puts the carrier at 160, whatever it stood at before, and the second leg takes its
  // first step of 3 at once: 163.
  EXPECT_EQ(carrier->x, 163);  // it moves on in the same frame
  stage.advanceBy(25 * 245);
  EXPECT_EQ(l->state(), S::sceneEndWalk);
  stage.advanceBy(25);
  ASSERT_EQ(l->state(), S::sceneEndPanels);
  EXPECT_EQ(carrier->x, 950);
  EXPECT_FALSE(shown(l, "exite"));
  EXPECT_FALSE(shown(l, "gameend"));
  l->co2();
  EXPECT_EQ(root->mapac, 1);
  EXPECT_EQ(root->scene(), 3);
}

TEST_F(FrameTest, EntryAndStartSetTheRootState) {
  // Level 2 in normal play: entry takes the confirmed score and the level.
  root->levels = 2;
  root->puantut = 40;
  root->puan = 55;
  root->interad = 3;
  root->can = 1;
  // Entry replaces the 55 points with the confirmed 40, fills the lives up to 4 and clears
  // interad. The advert count and the music flags are left for the start to set.
  TestLevel* l = enter(2);
  EXPECT_EQ(root->puan, 40);
  EXPECT_EQ(root->levels, 2);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(root->interad, 0);
  root->reklamsay = 1;
  root->fonseskis = 0;
  root->oyunmuzkis = 1;
  l->stb2();
  EXPECT_EQ(root->reklamsay, 0);
  EXPECT_EQ(root->fonseskis, 1);
  EXPECT_EQ(root->oyunmuzkis, 0);
  EXPECT_EQ(l->starts, 1);
  l->stb2();  // running: no second start
  EXPECT_EQ(l->starts, 1);

  // Level 1: a map replay of a passed level starts from 0 points; start sets `levels` 1.
  root->gotoScene(2);
  root->mapten = 1;
  root->levels = 4;
  root->puan = 80;
  TestLevel* l1 = enter(1);
  EXPECT_EQ(root->puan, 0);
  root->puan = 12;
  // Switching the replay off between entry and start shows that the start does its own reset:
  // `levels` drops from 4 to 1 and the 12 points go to 0.
  root->mapten = 0;
  l1->stb2();
  EXPECT_EQ(root->levels, 1);
  EXPECT_EQ(root->puan, 0);
}

}  // namespace
}  // namespace frametest
