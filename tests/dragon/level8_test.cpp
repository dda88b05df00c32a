// Level 8 on a real stage with the game's drawn symbols, the root, the advert
// stand-in and headless sounds; the clock moves only when a test moves it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "levels/dragon/dragon_clips.h"
#include "levels/dragon/install.h"
#include "levels/dragon/level8.h"
#include "levels/frame/install.h"
#include "platform/library.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "shell/anasahne.h"
#include "shell/banner.h"
#include "support/game_world.h"

namespace dragontest {
namespace {

using levels::SceneState;
using levels::dragon::Dragon8;
using levels::dragon::Level8;
using levels::dragon::Strip8;

struct Level8Test : ::testing::Test, testsupport::GameWorld {
  Level8* level = nullptr;

  void SetUp() override {
    platform::seed_random(8);
    buildWorld(R"(<object name="saved" class="plain" scenes="3"/>
        <object name="level8" class="level8_276" scenes="11"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>)",
               "tester", [this](shell::Anasahne& r) {
                 install_level_frame(library, r);
                 install_dragon(library, r);
               });
    enter();
  }

  void TearDown() override { tearDownWorld(); }

  void enter() {
    root->mapac = 1;
    root->gotoScene(11);
    level = root->childAs<Level8>("level8").get();
    ASSERT_NE(level, nullptr);
  }
  platform::DisplayPtr at(const std::string& path) const { return level->find(path); }
  bool shown(const std::string& path) const {
    auto o = at(path);
    return o && o->visible;
  }
  std::string text(const std::string& path) const {
    auto f = std::dynamic_pointer_cast<platform::TextField>(at(path));
    return f ? f->text() : "<missing " + path + ">";
  }
  void press(const std::string& path) {
    platform::Point c = at(path)->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerUp(1, c.x, c.y);
  }
  void frames(int n) { stage.advanceBy(25.0 * n); }
  void begun() {
    press("startbtn.basla");
    ASSERT_EQ(level->state(), SceneState::sceneAwaitingBegin);
    press("bas");
    ASSERT_EQ(level->state(), SceneState::sceneRunning);
  }
  // Puts a clip's hit box right on the fairy's `lumok`.
  void onFairy(const std::string& clip, const char* box) {
    auto o = at(clip);
    auto b = o->getChildByName(box)->stageBounds();
    auto f = at("lumo8.lumok")->stageBounds();
    o->x += f.x - b.x;
    o->y += f.y - b.y;
  }
  // Holds the strip and the crystal out of the way, so only what a test puts on the fairy meets it.
  void quiet() {
    level->vuruldum = 1;
    level->pulsv1 = 1;
    at("engelmc")->x = -2000;
  }
  int played(const char* sound) const { return sounds->played(sound).plays; }
};

// Every layout: the order is a shuffle of the six, the first at 2000 and the
// last at 0 without shift, the middle four shifted by one of the four steps,
// the bat over `e4`; the dragon phase parks `e2` and `e5` high.
TEST_F(Level8Test, StripLayoutsKeepTheirPlaces) {
  auto* strip = level->strip();
  ASSERT_NE(strip, nullptr);
  std::set<double> shifts;
  for (double phase : {0.0, 1.0}) {
    root->ejdergorun = phase;
    for (int round = 0; round < 200; ++round) {
      strip->oyun8();
      std::multiset<double> bases;
      for (int i = 1; i <= 6; ++i) {
        auto e = strip->getChildByName("e" + std::to_string(i));
        bool out = phase == 1 && (i == 2 || i == 5);
        EXPECT_EQ(e->y, out ? -1000 : (i == 1 || i == 3 ? 350 : 365)) << i;
        double base = std::round(e->x / 400) * 400;
        bases.insert(base);
        if (base != 0 && base != 2000) shifts.insert(e->x - base);
        else EXPECT_EQ(e->x, base);
      }
      EXPECT_EQ(bases, (std::multiset<double>{0, 400, 800, 1200, 1600, 2000}));
      EXPECT_EQ(strip->getChildByName("yarasa")->x, strip->getChildByName("e4")->x);
      EXPECT_EQ(strip->getChildByName("yarasa")->y, 160);
    }
  }
  EXPECT_EQ(shifts, (std::set<double>{-60, -30, 30, 60}));
}

// Start leads to the begin button: only the clock runs, the fairy neither
// fires nor jumps, the goblins wait parked; begin starts the play.
TEST_F(Level8Test, StartWaitsForTheBeginButton) {
  EXPECT_EQ(root->mapac, 0);
  EXPECT_FALSE(shown("bas"));
  press("startbtn.basla");
  EXPECT_EQ(level->state(), SceneState::sceneAwaitingBegin);
  EXPECT_TRUE(shown("bas"));
  EXPECT_FALSE(level->timeline->running());
  EXPECT_FALSE(level->timelineeng->running());
  EXPECT_FALSE(level->pulstime->running());
  double strip_x = at("engelmc")->x;
  frames(44);
  EXPECT_EQ(text("pano.saniye_txt"), "01");
  EXPECT_EQ(at("engelmc")->x, strip_x);
  EXPECT_EQ(level->gn1->y, -1000);
  press("fire");
  press("up");
  EXPECT_FALSE(shown("isinmc"));
  EXPECT_EQ(played("lazer") + played("ziplamases"), 0);
  press("pse");
  EXPECT_EQ(level->state(), SceneState::sceneAwaitingBegin);

  press("bas");
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
  EXPECT_FALSE(shown("bas"));
  EXPECT_TRUE(level->timeline->running() && level->timelineeng->running() && level->pulstime->running());
  EXPECT_EQ(level->getChildIndex(level->gn1.get()), 10);
  EXPECT_EQ(level->getChildIndex(level->gn2.get()), 11);
  EXPECT_TRUE(shown("goblingstr"));
  frames(1);
  EXPECT_GT(at("engelmc")->x, -2000);
}

// One beam flies at a time and makes one hit; six hits kill goblin 1, five
// goblin 2; the burst that ends first frees both slots; then both come back.
TEST_F(Level8Test, GoblinsDieAndComeBackInPairs) {
  begun();
  quiet();
  frames(1);
  auto beamOn = [&](const platform::DisplayPtr& goblin) {
    int lasers = played("lazer");
    press("fire");
    ASSERT_TRUE(shown("isinmc"));
    press("fire");  // a beam in flight: nothing, not even the sound
    EXPECT_EQ(played("lazer"), lasers + 1);
    auto beam = at("isinmc");
    auto b = beam->getChildByName("isin")->stageBounds();
    auto k = goblin->getChildByName("kutu")->stageBounds();
    beam->x += k.x - b.x + 2;
    beam->y += k.y - b.y + 2;
    frames(1);
    EXPECT_FALSE(shown("isinmc"));
    frames(16);  // the beam ends its flight and may fire again
    EXPECT_EQ(root->isin8data, 0);
  };
  double puan = root->puan;
  for (int hit = 1; hit <= 6; ++hit) beamOn(level->gn1);
  EXPECT_EQ(root->puan, puan + 6 + 10);
  EXPECT_EQ(level->goblinsay, 1);
  EXPECT_EQ(level->ginisay1, 0);
  EXPECT_EQ(level->gn1->y, -1000) << "parked by its burst";
  EXPECT_EQ(level->gobilk1, 1);
  EXPECT_EQ(level->gobilk2, 0) << "goblin 1 waits for its pair";
  EXPECT_EQ(text("goblingstr.gerisaygini_txt"), "18/1");
  for (int hit = 1; hit <= 5; ++hit) beamOn(level->gn2);
  EXPECT_EQ(level->topgini, 2);
  EXPECT_EQ(played("goblindie"), 2);
  frames(2);
  EXPECT_EQ(level->gobilk1, 0);
  EXPECT_EQ(level->gobilk2, 0);
  EXPECT_TRUE(level->gn1->visible && level->gn2->visible);
  EXPECT_EQ(level->gn1->y, 0);
}

// Fireballs cost a life at every third hit, also under the crystal's power-up,
// which only keeps the obstacles and the bat off.
TEST_F(Level8Test, ThreeFireballsCostOneLifeAndThePowerUpDoesNotStopThem) {
  begun();
  quiet();
  frames(1);
  // The crystal's power-up.
  at("puls")->x = at("lumo8.lumok")->stageBounds().x;
  at("puls")->y = at("lumo8.lumok")->stageBounds().y;
  frames(1);
  ASSERT_EQ(level->harenum, 1);
  EXPECT_TRUE(shown("lumo8.haremc"));
  EXPECT_TRUE(shown("kristaltable"));
  // An obstacle does nothing now.
  level->vuruldum = 0;
  auto strip = at("engelmc");
  auto e1 = strip->getChildByName("e1")->getChildByName("engelkutu")->stageBounds();
  auto f = at("lumo8.lumok")->stageBounds();
  strip->x += f.x - e1.x;
  level->engelhar = 0;
  frames(2);
  EXPECT_EQ(root->can, 4);
  strip->x = -2000;
  level->vuruldum = 1;

  for (int n = 1; n <= 3; ++n) {
    onFairy("atestopu", "kutu");
    frames(1);
    EXPECT_EQ(level->atescan, n % 3);
    EXPECT_EQ(root->can, n < 3 ? 4 : 3) << n;
  }
  EXPECT_EQ(played("dusmeses"), 3);
  EXPECT_EQ(text("atesgstr.ates_txt"), "3/0");
  EXPECT_TRUE(shown("atesgstr"));
  EXPECT_FALSE(shown("goblingstr"));
  EXPECT_EQ(level->state(), SceneState::sceneLifeLost);
  EXPECT_TRUE(level->timeline->running()) << "the main tick runs on while lives are left";
  EXPECT_FALSE(level->pulstime->running());
  // The power-up runs out during the fall, and the fall ends with the notice.
  frames(72);
  EXPECT_EQ(level->state(), SceneState::sceneContinuePrompt);
  EXPECT_TRUE(shown("oyunadonmc"));
  press("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
  EXPECT_TRUE(shown("lumo8"));
  EXPECT_TRUE(level->pulstime->running());
  stage.advanceBy(13500);
  EXPECT_EQ(level->harenum, 0) << "15 s after the catch";
  EXPECT_FALSE(shown("kristaltable"));
}

// The 90th hit kills the dragon once; the death's end runs the ending: the
// fairy walks to the book and carries it off, `levels` 9, the tally and the
// single end panel; its continue leads to scene 3 with `mapac` 1. With the
// effects on the end tune starts; with them off the music flags stay.
TEST_F(Level8Test, TheDragonsDeathEndsTheGame) {
  for (bool effects_on : {true, false}) {
    SCOPED_TRACE(effects_on ? "effects on" : "effects off");
    enter();
    root->mapten = 0;
    root->fonseskis = 1;
    root->oyunmuzkis = 0;
    begun();
    quiet();
    if (!effects_on) press("pause_btn");
    level->topgini = 18;
    frames(1);
    ASSERT_EQ(root->ejdergorun, 1);
    EXPECT_FALSE(level->gn1->parent());
    stage.advanceBy(215 * 25 + 50);
    auto* dragon = level->dragon();
    ASSERT_EQ(dragon->currentFrame(), Dragon8::kStand);
    EXPECT_TRUE(dragon->inPlace());
    EXPECT_TRUE(level->pulstime->running());
    EXPECT_EQ(level->engelhar, 6);
    // A fall under way when the dragon dies ends without its notice.
    level->ejdersay = level->ejderhedef = 89;
    onFairy("atestopu", "kutu");
    level->atescan = 2;
    double puan = root->puan;
    auto beam = at("isinmc");
    press("fire");  // fired before the fall, still in flight
    auto b = beam->getChildByName("isin")->stageBounds();
    auto k = dragon->getChildByName("kutu")->stageBounds();
    frames(1);  // the fireball's hit: the life and the fall
    ASSERT_EQ(level->state(), SceneState::sceneLifeLost);
    beam->x += k.x - b.x + 10;
    beam->y += k.y - b.y + 10;
    frames(1);
    EXPECT_EQ(level->ejdersay, 90);
    EXPECT_EQ(root->puan, puan + 2 + 100);
    EXPECT_EQ(dragon->currentFrame(), Dragon8::kDeath);
    EXPECT_FALSE(level->timeline->running());
    frames(45);  // the death ends
    EXPECT_EQ(root->levels, 9);
    EXPECT_FALSE(at("ejder"));
    EXPECT_FALSE(at("engelmc"));
    EXPECT_FALSE(shown("lumodus8"));
    EXPECT_EQ(root->fonseskis, effects_on ? 0 : 1);
    EXPECT_EQ(root->oyunmuzkis, effects_on ? 1 : 0);
    EXPECT_EQ(level->sonmuzik, effects_on ? 2 : 1);
    frames(100);
    EXPECT_FALSE(shown("oyunadonmc")) << "no life-lost notice after the end";
    EXPECT_EQ(level->state(), SceneState::sceneEndWalk);
    frames(320);
    EXPECT_EQ(level->state(), SceneState::sceneEndPanels);
    EXPECT_TRUE(shown("levelsonu"));
    EXPECT_TRUE(shown("puanhesap"));
    EXPECT_FALSE(shown("exite") || shown("gameend"));
    auto panel = std::dynamic_pointer_cast<platform::MovieClip>(at("levelsonu"));
    EXPECT_EQ(panel->currentFrame(), 1);
    level->co2();
    EXPECT_EQ(root->scene(), 3);
    EXPECT_EQ(root->mapac, 1);
    root->fonchannel.stop();
  }
}

// The first start after the time limit shows the clock from 00:00 at once.
TEST_F(Level8Test, StartAfterTheTimeLimitShowsTheClockFromZero) {
  begun();
  level->dakika = 14;
  level->saniye = 60;
  frames(41);
  ASSERT_EQ(level->state(), SceneState::sceneAwaitingStart);
  ASSERT_EQ(text("pano.dakika_txt"), "15");
  press("startbtn.basla");
  EXPECT_EQ(text("pano.dakika_txt"), "00");
  EXPECT_EQ(text("pano.saniye_txt"), "00");
}

// The exit press stops the dragon music and sets the rewarded adverts shown back to 0.
TEST_F(Level8Test, ExitStopsTheDragonMusicAndCountsAdvertsAnew) {
  tearDownWorld();
  sounds.reset();  // one mixer at a time
  sounds = std::make_unique<platform::SoundLibrary>(platform::default_sound_folder(), platform::AudioOutput::headless);
  SetUp();
  begun();
  quiet();
  level->topgini = 18;
  frames(1);
  ASSERT_EQ(level->ejdermusic, 1);
  ASSERT_TRUE(root->myChannell8.playing());
  root->reklamsay = 1;
  level->dakika = 14;  // the time limit halts the play and shows the exit button
  level->saniye = 60;
  frames(41);
  ASSERT_EQ(level->state(), SceneState::sceneAwaitingStart);
  press("exite.exite");
  ASSERT_EQ(level->state(), SceneState::sceneExitPrompt);
  EXPECT_EQ(root->reklamsay, 0);
  EXPECT_FALSE(root->myChannell8.playing());
}

// Fired in the air, the firing pose stands where the fairy is seen (its hit
// box on hers) all through its frames, and she shows again from there.
TEST_F(Level8Test, FiringInAJumpShowsThePoseWhereTheFairyIs) {
  begun();
  quiet();
  press("up");
  frames(12);  // well up in the jump
  auto fairy = at("lumo8.lumok");
  auto pose = at("lumoates.lumok");
  ASSERT_LT(fairy->stageBounds().y, 250);
  press("fire");
  for (int f = 0; f < 6; ++f) {
    ASSERT_TRUE(shown("lumoates"));
    EXPECT_NEAR(pose->stageBounds().y, fairy->stageBounds().y, 12) << "frame " << f;
    EXPECT_NEAR(pose->stageBounds().x, fairy->stageBounds().x, 1) << "frame " << f;
    frames(1);
  }
  frames(3);
  EXPECT_FALSE(shown("lumoates"));
  EXPECT_TRUE(shown("lumo8"));
}

// A map replay of level 8 after the game was finished keeps `levels` at 9.
TEST_F(Level8Test, ReplayAfterTheGameKeepsTheProgress) {
  root->gotoScene(2);
  root->mapten = 1;
  root->levels = 9;
  enter();
  begun();
  EXPECT_EQ(root->levels, 9);
  EXPECT_EQ(root->mapac, 0);
}

}  // namespace
}  // namespace dragontest
