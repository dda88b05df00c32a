// The score tally on the real level scenes: the game's drawn symbols, the
// level frame with empty actors, the root (its exchange without a client, so
// requests are only counted) and headless sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/install.h"
#include "account/registration_panel.h"
#include "levels/frame/install.h"
#include "levels/frame/level_frame.h"
#include "platform/library.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "results/install.h"
#include "results/like_clip.h"
#include "results/tally.h"
#include "server/exchange.h"
#include "shell/anasahne.h"
#include "shell/banner.h"

namespace {

struct TallyFixture : ::testing::Test {
  platform::Stage stage{800, 480};
  platform::Library library;
  std::unique_ptr<platform::SoundLibrary> sounds =
      std::make_unique<platform::SoundLibrary>("/nonexistent", platform::AudioOutput::headless);
  std::shared_ptr<shell::Anasahne> root;

  void SetUp() override {
    stage.setFrameRate(40);
    ASSERT_GT(library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols"), 0);
    shell::register_banner(library);
    library.register_class("plain", [] { return platform::make<platform::Sprite>(); });
    std::string xml = "<scenes><object name=\"anaekran\" class=\"plain\" scenes=\"2\"/>";
    for (int n = 1; n <= 8; ++n) {
      const auto* row = levels::level_row(n);
      xml += std::string("<object name=\"") + row->instance + "\" class=\"" + row->class_name + "\" scenes=\"" +
             std::to_string(row->scene) + "\"/>";
    }
    xml += "</scenes>";
    shell::SceneTable table;
    ASSERT_TRUE(table.loadText(xml, "tally test"));
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.sounds = sounds.get();
    root = std::make_shared<shell::Anasahne>(s, table);
    stage.top()->addChild(root);
    install_level_frame(library, *root);
    install_results(library, *root);
    root->gotoScene(2);
  }
  void TearDown() override {
    stage.top()->removeChild(root.get());
    root->dispose();
  }

  // Enters level n and sets the root as the level's end routine leaves it.
  levels::LevelFrame* enter(int n, double puan, double can, double levels, double leveltut = 0) {
    root->gotoScene(levels::level_row(n)->scene);
    auto l = root->childAs<levels::LevelFrame>(levels::level_row(n)->instance);
    root->puan = puan;
    root->can = can;
    root->levels = levels;
    root->leveltut = leveltut;
    return l.get();
  }
  results::ScoreTally* tally(levels::LevelFrame* l) const {
    return dynamic_cast<results::ScoreTally*>(l->getChildByName("puanhesap").get());
  }
  std::string text(results::ScoreTally* t, const char* child) const {
    auto f = std::dynamic_pointer_cast<platform::TextField>(t->getChildByName(child));
    return f ? f->text() : std::string("<missing ") + child + ">";
  }
  bool shown(results::ScoreTally* t, const char* child) const {
    auto o = t->getChildByName(child);
    return o && o->visible;
  }
  platform::MovieClip* likes(results::ScoreTally* t) const {
    return dynamic_cast<platform::MovieClip*>(t->getChildByName("likemc").get());
  }
  int played(const char* sound) const { return sounds->played(sound).plays; }
  int uploads() const { return root->exchange().sent("lumoskorun.asp"); }
};

TEST_F(TallyFixture, EachLevelPlacesItsOwnTallyWithTheDrawnFields) {
  for (int n = 1; n <= 8; ++n) {
    auto* t = tally(enter(n, 0, 4, n + 1));
    ASSERT_NE(t, nullptr) << "level " << n;
    EXPECT_EQ(t->levelNumber(), n);
    EXPECT_FALSE(t->visible);
    for (const char* f : {"toplamt_txt", "toplam_txt", "puan_txt", "can_txt", "zaman_txt"})
      EXPECT_NE(text(t, f).rfind("<missing", 0), 0u) << n << " " << f;
    ASSERT_NE(dynamic_cast<results::LikeClip*>(likes(t)), nullptr);
    EXPECT_FALSE(shown(t, "likemc"));
    EXPECT_FALSE(shown(t, "cik"));
  }
  EXPECT_EQ(library.faults(), 0);
}

TEST_F(TallyFixture, LevelOneCountsTwentyFivePointsInOneAndAQuarterSeconds) {
  root->durum = "unic_var";
  auto* l = enter(1, 60, 3, 2, 1);
  auto* t = tally(l);
  t->visible = true;
  t->puanhesapf();
  EXPECT_EQ(text(t, "toplamt_txt"), "TOPLAM PUAN:");
  EXPECT_EQ(text(t, "puan_txt"), "PUANINIZ: 60");
  EXPECT_EQ(text(t, "can_txt"), "KALAN CAN: 3\n (EK PUAN:CAN x 5)");
  EXPECT_EQ(text(t, "zaman_txt"), "(EK PUAN:10)");
  EXPECT_TRUE(shown(t, "likemc"));
  EXPECT_EQ(likes(t)->currentFrame(), 50);  // two likes
  EXPECT_EQ(t->bolum, 10u);
  EXPECT_EQ(t->hakno, 15);
  EXPECT_EQ(t->bolumv, 25u);

  stage.advanceBy(49);
  EXPECT_EQ(t->toplam, 0);
  stage.advanceBy(1);
  EXPECT_EQ(text(t, "toplam_txt"), "61");  // old score + 1, 50 ms after the call
  stage.advanceBy(24 * 50 - 1);
  EXPECT_EQ(text(t, "toplam_txt"), "84");
  EXPECT_EQ(root->puan, 60);  // the bonus goes in at the last tick only
  EXPECT_EQ(uploads(), 0);
  EXPECT_FALSE(shown(t, "cik"));
  stage.advanceBy(1);
  EXPECT_EQ(text(t, "toplam_txt"), "85");
  EXPECT_EQ(root->puan, 85);
  EXPECT_EQ(uploads(), 1);
  EXPECT_TRUE(shown(t, "cik"));
  EXPECT_EQ(played("sayacses"), 25);

  stage.advanceBy(2000);  // the count is over: nothing more is added or shown
  EXPECT_EQ(root->puan, 85);
  EXPECT_EQ(text(t, "toplam_txt"), "85");
  EXPECT_EQ(played("sayacses"), 25);
  EXPECT_EQ(uploads(), 1);

  t->puanhesapf();  // a second call of one level end counts nothing again
  stage.advanceBy(2000);
  EXPECT_EQ(root->puan, 85);

  auto cik = t->getChildByName("cik");
  platform::Point c = cik->stageBounds().centre();
  stage.pointerDown(1, c.x, c.y);
  EXPECT_FALSE(t->visible);
}

TEST_F(TallyFixture, EnglishTextsWithTheirDottedCapitals) {
  root->dil = "eng";
  auto* l = enter(5, 200, 2, 6, 5);
  l->ekzaman = 95;
  auto* t = tally(l);
  t->puanhesapf();
  EXPECT_EQ(text(t, "toplamt_txt"), "TOTAL POINT:");
  EXPECT_EQ(text(t, "puan_txt"), "YOUR POINTS: 200");
  EXPECT_EQ(text(t, "can_txt"), "REMAİNİNG LİVE:2\n (ADDİTİONAL POİNTS: \n LİVE x 5)");
  EXPECT_EQ(text(t, "zaman_txt"), "TİME: 95 SECONDS. \n (ADDİTİONAL POİNTS:30)");
  EXPECT_EQ(likes(t)->currentFrame(), 139);
  stage.advanceBy(40 * 50);
  EXPECT_EQ(root->puan, 240);
}

// Whether the count ends in an upload: `sckay` sends only a level beyond the
// last confirmed one, and never a score of 0.
TEST_F(TallyFixture, UploadOnlyForANewlyReachedLevelWithPoints) {
  struct Case {
    double puan, can, levels, leveltut;
    int sent;
  };
  const Case cases[] = {
      {100, 4, 4, 3, 1},  // first play of level 3
      {100, 4, 4, 4, 0},  // the server already has level 4
      {100, 4, 4, 5, 0},  // a replay of a passed level
      {0, 0, 4, 3, 0},    // nothing scored, nothing counted
      {100, 0, 4, 3, 1},  // nothing to count, still uploaded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("puan " + std::to_string(c.puan) + " can " + std::to_string(c.can) + " levels " +
                 std::to_string(c.levels) + " leveltut " + std::to_string(c.leveltut));
    int before = uploads();
    auto* t = tally(enter(3, c.puan, c.can, c.levels, c.leveltut));
    t->puanhesapf();
    stage.advanceBy(t->bolumv * 50);
    EXPECT_FALSE(t->counting());
    EXPECT_TRUE(shown(t, "cik"));
    EXPECT_EQ(uploads() - before, c.sent);
    root->gotoScene(2);
  }
}

TEST_F(TallyFixture, NothingToCountEndsAtOnce) {
  auto* t = tally(enter(4, 100, 0, 5, 4));  // one like: no bonus, and no lives
  t->puanhesapf();
  EXPECT_EQ(t->bolumv, 0u);
  EXPECT_FALSE(t->counting());
  EXPECT_EQ(text(t, "toplam_txt"), "100");
  EXPECT_EQ(root->puan, 100);
  EXPECT_EQ(uploads(), 1);
  EXPECT_TRUE(shown(t, "cik"));
  stage.advanceBy(5000);
  EXPECT_EQ(root->puan, 100);
  EXPECT_EQ(played("sayacses"), 0);
}

TEST_F(TallyFixture, EffectsOffSilenceTheTicksButNotTheLikes) {
  auto* l = enter(8, 0, 4, 9, 8);  // a finished game: three likes, lives bonus only
  l->seskis = 1;
  auto* t = tally(l);
  t->puanhesapf();
  EXPECT_EQ(text(t, "zaman_txt"), "");
  EXPECT_EQ(t->bolumv, 20u);
  stage.advanceBy(10 * 50);
  l->seskis = 0;  // effects back on mid-count: the remaining ticks ring
  stage.advanceBy(10 * 50);
  EXPECT_EQ(played("sayacses"), 10);
  EXPECT_EQ(root->puan, 20);
  stage.advanceBy(200 * 25);
  EXPECT_EQ(played("likeses"), 3);
  EXPECT_EQ(likes(t)->currentFrame(), 267);
}

// Each segment rings once per like and holds on its last frame.
TEST_F(TallyFixture, LikeSegmentsRingAndHold) {
  struct Case {
    int level;
    double puan;
    int likes, start, hold;
  };
  const Case cases[] = {{1, 10, 1, 2, 48}, {1, 50, 2, 50, 137}, {1, 80, 3, 139, 267}};
  root->durum = "unic_var";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.likes);
    int before = played("likeses");
    auto* t = tally(enter(c.level, c.puan, 1, 2, 1));
    t->puanhesapf();
    EXPECT_EQ(likes(t)->currentFrame(), c.start);
    EXPECT_EQ(played("likeses") - before, 1);  // the first like rings at once
    stage.advanceBy(300 * 25);                 // far past the segment's end
    EXPECT_EQ(likes(t)->currentFrame(), c.hold);
    EXPECT_FALSE(likes(t)->isPlaying());
    EXPECT_EQ(played("likeses") - before, c.likes);
    root->gotoScene(2);
  }
}

TEST_F(TallyFixture, LeavingTheSceneMidCountAddsAndUploadsNothing) {
  auto* t = tally(enter(2, 150, 4, 3, 2));
  t->puanhesapf();
  std::weak_ptr<platform::DisplayObject> gone = t->shared_from_this();
  stage.advanceBy(5 * 50);
  EXPECT_EQ(text(t, "toplam_txt"), "155");
  root->gotoScene(2);
  stage.advanceBy(5000);
  EXPECT_EQ(root->puan, 150);
  EXPECT_EQ(uploads(), 0);
  EXPECT_EQ(played("sayacses"), 5);
  auto left = gone.lock();
  EXPECT_TRUE(!left || left->disposed());
}

TEST_F(TallyFixture, LevelOneWithoutAnAccountOffersToSave) {
  for (const char* dil : {"trk", "eng"}) {
    SCOPED_TRACE(dil);
    root->dil = dil;
    root->durum = "unic_yok";
    auto* t = tally(enter(1, 40, 4, 2, 0));
    t->visible = true;
    t->puanhesapf();
    EXPECT_FALSE(shown(t, "kaydet_btn"));
    EXPECT_FALSE(shown(t, "cik2"));
    stage.advanceBy(20 * 50);
    EXPECT_EQ(root->puan, 60);
    EXPECT_EQ(uploads(), 0);
    EXPECT_FALSE(shown(t, "cik"));
    const bool english = std::string(dil) == "eng";
    EXPECT_EQ(shown(t, "kaydet_btn"), !english);
    EXPECT_EQ(shown(t, "save_btn"), english);
    EXPECT_TRUE(shown(t, "cik2"));

    // Leaving without saving drops the progress and returns to the main screen.
    auto cik2 = t->getChildByName("cik2");
    platform::Point c = cik2->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    EXPECT_EQ(root->scene(), 2);
    EXPECT_EQ(root->levels, 0);
    EXPECT_EQ(root->puan, 0);
  }
}

// The whole road: start, the goal, the end walk, the tally, the upload.
TEST_F(TallyFixture, TheLevelEndStartsTheTally) {
  auto* l = enter(2, 0, 4, 2, 2);
  l->stb2();
  root->puan = 120;
  l->sonyurume();
  auto* t = tally(l);
  // The fairy walks out frame by frame; the tally shows when she is gone.
  for (int frame = 0; frame < 2000 && !t->visible; ++frame) stage.advanceBy(25);
  ASSERT_TRUE(t->visible);
  EXPECT_EQ(root->levels, 3);
  EXPECT_TRUE(t->counting());
  stage.advanceBy(t->bolumv * 50);
  EXPECT_EQ(root->puan, 120 + 10 + 20);
  EXPECT_EQ(uploads(), 1);
}

// The account gate: save opens the password form inside the tally; a
// registration the form reports fills the tally's end and the root's account.
TEST_F(TallyFixture, SavingAfterLevelOneOpensTheFormAndEndsInTheSavedMessage) {
  install_account(library, *root);
  root->dil = "eng";
  root->durum = "unic_yok";
  auto* t = tally(enter(1, 40, 4, 2, 0));
  t->visible = true;
  t->puanhesapf();
  stage.advanceBy(20 * 50);
  ASSERT_TRUE(shown(t, "save_btn"));
  auto panel = std::dynamic_pointer_cast<account::RegistrationPanel>(t->getChildByName("kayitmc"));
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->visible);

  platform::Point c = t->getChildByName("save_btn")->stageBounds().centre();
  stage.pointerDown(1, c.x, c.y);
  EXPECT_TRUE(panel->visible);
  ASSERT_TRUE(panel->kayittamam);

  panel->kayittamam();  // as a registration answered "1" does
  EXPECT_TRUE(shown(t, "cik"));
  EXPECT_FALSE(shown(t, "cik2"));
  EXPECT_FALSE(shown(t, "save_btn"));
  EXPECT_FALSE(shown(t, "kaydet_btn"));
  auto banner = std::dynamic_pointer_cast<shell::MesajBanner>(t->getChildByName("mesajmc"));
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->text(), "YOUR SCORE AND YOUR DATAS SAVED...");
  EXPECT_EQ(root->durum, "unic_var");
  EXPECT_EQ(root->firstact, 1);
  EXPECT_EQ(uploads(), 0);  // the registration carried the score

  // A late answer after the level is gone finds no tally to tell.
  auto hook = panel->kayittamam;
  root->gotoScene(2);
  hook();
  EXPECT_EQ(root->scene(), 2);
}

}  // namespace
