// Background music, credits, help pages and the story on the real drawn
// content and scene table, with the sound service on SDL's dummy driver so that
// the tune's plays and channels can be seen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "build_settings.h"
#include "platform/library.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "shell/anasahne.h"
#include "shell/help.h"
#include "shell/music.h"
#include "shell/story.h"

using namespace platform;

namespace {

struct MusicFixture : ::testing::Test {
  Stage stage;
  Library library;
  SoundLibrary sounds{default_sound_folder(), AudioOutput::headless};
  std::vector<std::string> opened;
  std::shared_ptr<shell::Anasahne> root;

  void SetUp() override {
    library.load_dir(std::string(FAIRY_SOURCE_DIR) + "/assets/symbols");
    shell::SceneTable table;
    ASSERT_TRUE(table.load(std::string(FAIRY_SOURCE_DIR) + "/assets/scenes.xml"));
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.sounds = &sounds;
    s.open_url = [this](const std::string& url) { opened.push_back(url); };
    root = std::make_shared<shell::Anasahne>(s, table);
    shell::install_music(library, *root);
    stage.top()->addChild(root);
    root->fonses = sounds.sound("fonmuzigi");  // what boot gives it
    root->gotoScene(2);
  }
  void TearDown() override {
    if (root) stage.top()->removeChild(root.get());
  }

  DisplayPtr at(const std::string& path) const {
    DisplayPtr o = root->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool shown(const std::string& path) const {
    auto o = at(path);
    return o && o->visible;
  }
  // A press and release at the centre of the object, through the stage.
  void click(const std::string& path) {
    auto o = at(path);
    ASSERT_TRUE(o);
    Point c = o->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerUp(1, c.x, c.y);
  }
  void press(const std::string& path) {
    auto o = at(path);
    ASSERT_TRUE(o);
    Point c = o->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
  }
  int tunePlays() const { return sounds.played("fonmuzigi").plays; }
};

// ---- music ----

TEST_F(MusicFixture, MainScreenPlayAndPauseFollowTheStateTable) {
  EXPECT_TRUE(shown("play_btn"));
  EXPECT_FALSE(shown("pause_btn"));
  EXPECT_FALSE(shown("musichak"));
  EXPECT_EQ(tunePlays(), 0);

  click("play_btn");
  EXPECT_EQ(root->fonseskis, 0);
  EXPECT_EQ(root->oyunmuzkis, 1);
  EXPECT_EQ(tunePlays(), 1);
  EXPECT_EQ(sounds.played("fonmuzigi").last_loops, 99);
  EXPECT_TRUE(root->fonchannel.playing());
  EXPECT_TRUE(shown("pause_btn"));
  EXPECT_FALSE(shown("play_btn"));
  EXPECT_TRUE(shown("musichak"));  // the credits take the ticker's place
  EXPECT_FALSE(shown("akanboard"));

  click("pause_btn");
  EXPECT_EQ(root->fonseskis, 1);
  EXPECT_EQ(root->oyunmuzkis, 0);
  EXPECT_FALSE(root->fonchannel.playing());
  EXPECT_TRUE(shown("play_btn"));
  EXPECT_FALSE(shown("pause_btn"));
  EXPECT_FALSE(shown("musichak"));
  EXPECT_TRUE(shown("akanboard"));

  // Back on the main screen with the music on, the buttons follow the player's choice.
  click("play_btn");
  root->gotoScene(3);
  root->gotoScene(2);
  EXPECT_TRUE(shown("pause_btn"));
  EXPECT_FALSE(shown("play_btn"));
  EXPECT_TRUE(root->fonchannel.playing());
}

TEST_F(MusicFixture, CreditsOpenTheirLinksAndCloseWithoutTouchingTheMusic) {
  press("aboutmusic");
  EXPECT_TRUE(shown("musichak"));
  EXPECT_FALSE(shown("akanboard"));
  EXPECT_TRUE(shown("musichak.baslik_tr"));
  EXPECT_FALSE(shown("musichak.baslik_en"));
  click("musichak.link1");
  click("musichak.link2");
  click("musichak.link3");
  EXPECT_EQ(opened, (std::vector<std::string>{build_settings::music_author_site, build_settings::stock_music_site,
                                              build_settings::licence_url}));
  press("musichak.cik");
  EXPECT_FALSE(shown("musichak"));
  EXPECT_TRUE(shown("akanboard"));
  EXPECT_EQ(tunePlays(), 0);
  EXPECT_EQ(root->fonseskis, 1);

  // Opened again in English, the panel speaks English.
  root->dil = "eng";
  press("aboutmusic");
  EXPECT_TRUE(shown("musichak.baslik_en"));
  EXPECT_FALSE(shown("musichak.baslik_tr"));
}

TEST_F(MusicFixture, TheTuneNeverPlaysTwiceAtOnce) {
  // The story starts the tune; skipped into level 1 and back on the main
  // screen without a level start, the tune still plays while play shows.
  root->gotoScene(15);
  SoundChannel story_play = root->fonchannel;
  ASSERT_TRUE(story_play.playing());
  press("sesveok.exitanime");
  ASSERT_EQ(root->scene(), 4);
  root->gotoScene(2);
  ASSERT_TRUE(shown("play_btn"));
  click("play_btn");
  EXPECT_EQ(tunePlays(), 2);
  EXPECT_FALSE(story_play.playing());
  EXPECT_TRUE(root->fonchannel.playing());

  // A new game after that: the player's tune plays on, no play is added.
  root->gotoScene(15);
  EXPECT_EQ(tunePlays(), 2);
  EXPECT_TRUE(root->fonchannel.playing());
}

TEST_F(MusicFixture, StoryStartsTheTuneOnlyWhenThePlayerHasNot) {
  struct Case {
    const char* name;
    bool switched_on;
    int plays_after;
    double oyunmuzkis_after;
  };
  for (Case c : {Case{"music off", false, 1, 0}, Case{"music on", true, 1, 1}}) {
    SCOPED_TRACE(c.name);
    int before = tunePlays();
    root->gotoScene(2);
    if (c.switched_on) {
      click("play_btn");
      before = tunePlays();
    }
    SoundChannel before_story = root->fonchannel;
    root->gotoScene(15);
    EXPECT_EQ(tunePlays() - before, c.switched_on ? 0 : 1);
    if (c.switched_on) {
      EXPECT_TRUE(before_story.playing());  // not restarted
    }
    EXPECT_TRUE(root->fonchannel.playing());
    EXPECT_EQ(root->fonseskis, 0);
    EXPECT_EQ(root->oyunmuzkis, c.oyunmuzkis_after);
    EXPECT_TRUE(shown("sesveok.pause_btn"));
    EXPECT_FALSE(shown("sesveok.play_btn"));
    // Level 1 follows with the tune still on.
    press("sesveok.exitanime");
    EXPECT_EQ(root->scene(), 4);
    EXPECT_TRUE(root->fonchannel.playing());
    EXPECT_EQ(root->fonseskis, 0);
    root->fonchannel.stop();
    root->fonseskis = 1;
    root->oyunmuzkis = 0;
  }
}

TEST_F(MusicFixture, OverlayPauseAndPlay) {
  root->gotoScene(15);
  click("sesveok.pause_btn");
  EXPECT_FALSE(root->fonchannel.playing());
  EXPECT_EQ(root->fonseskis, 1);
  EXPECT_EQ(root->oyunmuzkis, 0);
  EXPECT_TRUE(shown("sesveok.play_btn"));
  EXPECT_FALSE(shown("sesveok.pause_btn"));

  click("sesveok.play_btn");
  EXPECT_TRUE(root->fonchannel.playing());
  EXPECT_EQ(tunePlays(), 2);
  EXPECT_EQ(root->fonseskis, 0);
  EXPECT_EQ(root->oyunmuzkis, 1);
  EXPECT_TRUE(shown("sesveok.pause_btn"));
  EXPECT_FALSE(shown("sesveok.play_btn"));

  // Paused on the overlay, level 1 starts in silence.
  click("sesveok.pause_btn");
  press("sesveok.exitanime");
  EXPECT_EQ(root->scene(), 4);
  EXPECT_FALSE(root->fonchannel.playing());
}

// ---- story ----

TEST_F(MusicFixture, StoryRunsItsFramesAndGoesOnByMapten) {
  struct Case {
    double mapten;
    bool skip;
    int next_scene;
    bool tune_after;
  };
  for (Case c : {Case{0, false, 4, true}, Case{5, false, 3, false}, Case{0, true, 4, true}, Case{5, true, 3, false}}) {
    SCOPED_TRACE("mapten " + std::to_string(int(c.mapten)) + (c.skip ? " skipped" : " to its end"));
    root->gotoScene(2);
    stage.setFrameRate(40);
    root->mapten = c.mapten;
    root->gotoScene(15);
    auto anime = root->childAs<MovieClip>("anime");
    ASSERT_TRUE(anime);
    EXPECT_EQ(anime->totalFrames(), shell::AnimasyonFilm::kEndFrame);
    EXPECT_EQ(anime->currentFrame(), 2);
    EXPECT_EQ(stage.frameRate(), 30);
    if (c.skip) {
      stage.advanceBy(3000);
      press("sesveok.exitanime");
    } else {
      // Frames 2 to 641 are 639 frame ticks at 30 a second: 21.3 s.
      stage.advanceBy(21150);
      EXPECT_EQ(root->scene(), 15);
      EXPECT_GT(anime->currentFrame(), 630);
      stage.advanceBy(250);
    }
    EXPECT_EQ(root->scene(), c.next_scene);
    EXPECT_TRUE(anime->disposed());
    EXPECT_EQ(root->fonchannel.playing(), c.tune_after);
    EXPECT_EQ(root->fonseskis, c.tune_after ? 0 : 1);
    EXPECT_EQ(root->oyunmuzkis, 0);
    if (c.next_scene == 3) {
      EXPECT_EQ(stage.frameRate(), 30);  // the story's rate stays
    }
    root->fonchannel.stop();
    root->fonseskis = 1;
  }
}

TEST_F(MusicFixture, StoryCaptionsFollowTheLanguage) {
  for (const char* lang : {"trk", "eng"}) {
    SCOPED_TRACE(lang);
    root->gotoScene(2);
    root->dil = lang;
    root->gotoScene(15);
    auto anime = root->childAs<MovieClip>("anime");
    ASSERT_TRUE(anime);
    bool eng = std::string(lang) == "eng";
    for (int frame : {2, 141, 281, 421, 561}) {
      anime->gotoAndPlay(frame);
      int n = frame == 2 ? 1 : frame == 141 ? 2 : frame == 281 ? 3 : frame == 421 ? 4 : 5;
      auto tr = anime->trackChild("yazi" + std::to_string(n) + "_tr");
      auto en = anime->trackChild("yazi" + std::to_string(n) + "_en");
      ASSERT_TRUE(tr && en) << frame;
      EXPECT_EQ(tr->visible, !eng) << frame;
      EXPECT_EQ(en->visible, eng) << frame;
    }
  }
}

// ---- help pages ----

struct HelpFixture : MusicFixture {
  void SetUp() override {
    MusicFixture::SetUp();
    root->gotoScene(12);
  }
  std::shared_ptr<MovieClip> page(const char* set = "sayfa1mc") { return root->childAs<MovieClip>(set); }
  void dragFromCentre(const std::shared_ptr<MovieClip>& clip, double dx, double dy) {
    Point c = clip->stageBounds().centre();
    c.x = std::min(std::max(c.x, 1.0), 799.0);
    c.y = std::min(std::max(c.y, 1.0), 479.0);
    stage.pointerDown(1, c.x, c.y);
    stage.pointerMove(1, c.x + dx, c.y + dy);
    stage.pointerUp(1, c.x + dx, c.y + dy);
  }
};

TEST_F(HelpFixture, EntryShowsPageOneOfTheLanguage) {
  EXPECT_EQ(root->sayfa, 1);
  EXPECT_EQ(root->dikdortgen.x, -550);
  EXPECT_EQ(root->dikdortgen.y, -320);
  EXPECT_EQ(root->dikdortgen.w, 550);
  EXPECT_EQ(root->dikdortgen.h, 320);
  EXPECT_TRUE(shown("sayfa1mc"));
  EXPECT_FALSE(shown("sayfa2mc"));
  EXPECT_TRUE(shown("buyut"));
  EXPECT_FALSE(shown("kucult"));
  EXPECT_EQ(page()->currentFrame(), 1);
  EXPECT_EQ(page()->totalFrames(), shell::kHelpPages);
  EXPECT_EQ(page()->width(), 800);
  EXPECT_EQ(page()->height(), 480);

  root->gotoScene(2);
  root->dil = "eng";
  root->gotoScene(12);
  EXPECT_FALSE(shown("sayfa1mc"));
  EXPECT_TRUE(shown("sayfa2mc"));
}

TEST_F(HelpFixture, PagesTurnWithinOneToSix) {
  click("oksol");  // previous on page 1 stays on page 1
  EXPECT_EQ(root->sayfa, 1);
  EXPECT_EQ(page()->currentFrame(), 1);
  for (int n = 2; n <= 6; ++n) {
    click("oksag");
    EXPECT_EQ(root->sayfa, n);
    EXPECT_EQ(page()->currentFrame(), n);
    EXPECT_EQ(page("sayfa2mc")->currentFrame(), n);
  }
  click("oksol");
  EXPECT_EQ(root->sayfa, 5);
  EXPECT_EQ(page()->currentFrame(), 5);
  EXPECT_EQ(root->scene(), 12);
}

TEST_F(HelpFixture, ZoomedPageDragsInsideItsBounds) {
  auto p = page();
  dragFromCentre(p, -100, 0);  // not zoomed: the page does not move
  EXPECT_EQ(p->x, 0);

  click("buyut");
  EXPECT_DOUBLE_EQ(p->width(), 1200);
  EXPECT_DOUBLE_EQ(p->height(), 800);
  EXPECT_FALSE(shown("buyut"));
  EXPECT_TRUE(shown("kucult"));

  dragFromCentre(p, -100, -60);  // inside the bounds: follows the pointer
  EXPECT_DOUBLE_EQ(p->x, -100);
  EXPECT_DOUBLE_EQ(p->y, -60);
  dragFromCentre(p, -700, -500);  // stops at the far corner
  EXPECT_DOUBLE_EQ(p->x, -550);
  EXPECT_DOUBLE_EQ(p->y, -320);
  dragFromCentre(p, 700, 390);  // and at (0, 0)
  EXPECT_DOUBLE_EQ(p->x, 0);
  EXPECT_DOUBLE_EQ(p->y, 0);
  // Released, the page no longer follows the pointer.
  stage.pointerMove(1, 100, 100);
  EXPECT_DOUBLE_EQ(p->x, 0);

  // The next page comes unzoomed and can no longer be dragged.
  dragFromCentre(p, -50, -50);
  click("oksag");
  EXPECT_EQ(root->sayfa, 2);
  EXPECT_DOUBLE_EQ(p->width(), 800);
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->y, 0);
  EXPECT_TRUE(shown("buyut"));
  EXPECT_FALSE(shown("kucult"));
  dragFromCentre(p, -100, -100);
  EXPECT_EQ(p->x, 0);
  EXPECT_FALSE(p->has(PointerKind::Down));

  // Zoom out does the same.
  click("buyut");
  dragFromCentre(p, -40, -40);
  click("kucult");
  EXPECT_EQ(p->x, 0);
  EXPECT_DOUBLE_EQ(p->height(), 480);
}

TEST_F(HelpFixture, NextOnPageSixPlaysTheStoryAndLeavesNoDragHandler) {
  click("buyut");
  for (int n = 2; n <= 6; ++n) click("oksag");
  click("buyut");
  auto p = page();
  // A second finger drags the page as the first one turns past the last page.
  stage.pointerDown(2, 400, 240);
  ASSERT_TRUE(stage.dragging(p.get()));
  EXPECT_TRUE(stage.top()->has(PointerKind::Up));
  click("oksag");
  EXPECT_EQ(root->scene(), 15);
  EXPECT_EQ(root->mapten, 5);
  EXPECT_TRUE(p->disposed());
  EXPECT_FALSE(stage.top()->has(PointerKind::Up));
  EXPECT_FALSE(stage.dragging(p.get()));
  // The finger goes on moving and lifts over the story: nothing of the help pages acts.
  stage.pointerMove(2, 300, 200);
  stage.pointerUp(2, 300, 200);
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(root->scene(), 15);
}

TEST_F(HelpFixture, HomeUnzoomsAndGoesToTheMainScreen) {
  click("buyut");
  auto p = page();
  press("evlevel5");
  EXPECT_EQ(root->scene(), 2);
  EXPECT_TRUE(p->disposed());
  EXPECT_FALSE(stage.top()->has(PointerKind::Up));
  stage.pointerUp(1, 40, 40);
  // A new visit starts on page 1, unzoomed.
  root->gotoScene(12);
  EXPECT_EQ(root->sayfa, 1);
  EXPECT_EQ(page()->width(), 800);
  EXPECT_TRUE(shown("buyut"));
  EXPECT_FALSE(shown("kucult"));
}

}  // namespace
