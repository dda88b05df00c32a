// The level map on the game's own drawn content and scene table: which levels
// a layout opens, what the arrows, number buttons and exit do, and that the
// ordinary main screen is left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/library.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "shell/anasahne.h"
#include "shell/banner.h"
#include "shell/level_map.h"
#include "shell/main_screen.h"
#include "support/probes.h"

using namespace platform;

namespace {

constexpr const char* kTester = "tester";
constexpr const char* kNumberButtons[] = {"bir", "iki", "uc", "dort", "bes", "alti", "yedi", "sekiz"};

struct LevelMapTest : ::testing::Test {
  Stage stage{800, 480};
  Library library;
  std::shared_ptr<shell::Anasahne> root;

  void SetUp() override {
    library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols");
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.test_nickname = kTester;
    shell::SceneTable scenes;
    ASSERT_TRUE(scenes.load(FAIRY_SOURCE_DIR "/assets/scenes.xml"));
    shell::register_banner(library);
    root = std::make_shared<shell::Anasahne>(s, std::move(scenes));
    shell::install_main_screen(library, *root);
    shell::install_level_map(library, *root);
    stage.top()->addChild(root);
  }
  void TearDown() override {
    if (root) stage.top()->removeChild(root.get());
  }

  // Enters the main screen anew (from scene 3) with the root as it stands.
  void enterMain() {
    root->gotoScene(3);
    root->gotoScene(2);
  }
  std::shared_ptr<shell::LevelMap> map() { return root->childAs<shell::LevelMap>("mapmc"); }
  // On screen: the object and everything above it visible.
  bool shown(const std::string& path) { return testsupport::shown_on_screen(*root, path); }
  std::string text(const std::string& path) { return testsupport::text_at(*root, path); }
  int frame(const std::string& path) { return testsupport::frame_at(*root, path); }
  bool acts(const std::string& path) {
    auto o = root->find(path);
    return o && o->has(PointerKind::Down);
  }
  // A press and release at the centre of the object, through the stage.
  void tap(const std::string& path) { ASSERT_TRUE(testsupport::tap_at(stage, *root, path)) << path; }
  void enterMap(double levels) {
    root->mapac = 1;
    root->levels = root->leveltut = levels;
    enterMain();
    ASSERT_TRUE(shown("mapmc"));
  }
  // Levels 1 … open are open and their arrows act; the rest are locked.
  void expectOpen(int open) {
    for (int n = 1; n <= 8; ++n) {
      SCOPED_TRACE("level " + std::to_string(n));
      std::string i = std::to_string(n);
      EXPECT_EQ(frame("mapmc.perde" + i), n <= open ? 2 : 1);
      EXPECT_EQ(acts("mapmc.ok" + i), n <= open);
      if (n > 1) {
        EXPECT_EQ(shown("mapmc.k" + std::to_string(n - 1)), n > open);
      }
    }
  }
};

TEST_F(LevelMapTest, EntryLaysTheMapOutByLevels) {
  struct Case {
    double levels;
    const char* kulad;
    const char* dil;
    int open;
  };
  const Case cases[] = {
      {0, "ali", "trk", 1},
      {1, "ali", "eng", 1},
      {2, "ali", "trk", 2},
      {5, "ali", "eng", 5},
      {7, "ali", "trk", 7},
      {8, "ali", "trk", 8},
      {9, "ali", "eng", 8},
      {1, kTester, "trk", 8},  // the test nickname opens every level
      {0, kTester, "eng", 8},
      // Values the server should never send: no more than the player reached.
      {-3, "ali", "trk", 1},
      {2.5, "ali", "trk", 2},
      {40, "ali", "trk", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " " + c.kulad + " " + c.dil);
    root->kulad = c.kulad;
    root->dil = c.dil;
    root->durum = "unic_var";
    root->puan = root->puantut = 2400;
    root->can = 3;
    root->mapten = 0;
    enterMap(c.levels);
    expectOpen(c.open);
    EXPECT_EQ(root->mapten, 1);
    EXPECT_EQ(root->levels, c.levels);
    for (const char* hidden : {"usermc", "akanboard", "anamenu"}) EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(text("mapmc.skor"), "2400");
    EXPECT_EQ(text("mapmc.kalancan"), "3");
    bool eng = std::string(c.dil) == "eng";
    EXPECT_EQ(text("mapmc.skorad"), eng ? "YOUR SCORE:" : "PUANINIZ:");
    EXPECT_EQ(text("mapmc.canad"), eng ? "YOUR LIVES:" : "CANINIZ:");
    EXPECT_EQ(shown("mapmc.baslik_en"), eng);
    EXPECT_EQ(shown("mapmc.alan8.ad_tr"), !eng);
    EXPECT_FALSE(shown("mapmc.metinmap"));
  }
}

TEST_F(LevelMapTest, ALaterLayoutDisarmsTheArrowsOfClosedLevels) {
  enterMap(9);
  expectOpen(8);
  // The refresh brought a lower level; the main screen lays the map out again.
  root->levels = 2;
  map()->yerlestir();
  expectOpen(2);
  tap("mapmc.ok5");
  EXPECT_EQ(root->scene(), 2);
  map()->yerlestir();  // again: each open arrow still acts once per press
  tap("mapmc.ok2");
  EXPECT_EQ(root->scene(), 5);
}

TEST_F(LevelMapTest, AnArrowStartsAReplayOfItsLevel) {
  struct Case {
    int level;
    double can, puan;
    double can_after, puan_after;
  };
  const Case cases[] = {
      {1, 0, 2400, 4, 0},     // no lives left: a fresh start
      {4, 2, 2400, 2, 2400},  // lives left: score and lives stay
      {8, 0, 0, 4, 0},
      {6, 1, 900, 1, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " can " + std::to_string(c.can));
    root->can = c.can;
    root->puan = root->puantut = c.puan;
    enterMap(9);
    root->mapten = 0;  // whatever happened since the layout, the arrow replays
    map()->yerlestir();
    tap("mapmc.ok" + std::to_string(c.level));
    EXPECT_EQ(root->scene(), c.level + 3);
    EXPECT_EQ(root->can, c.can_after);
    EXPECT_EQ(root->puan, c.puan_after);
    EXPECT_EQ(root->mapten, 1);
    EXPECT_EQ(root->mapac, 1);
  }
}

TEST_F(LevelMapTest, NumberButtonsShowPreviewsOfOpenAndClosedLevels) {
  root->dil = "eng";
  enterMap(2);
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    std::string screen = "mapmc.screen" + std::to_string(n);
    EXPECT_FALSE(shown(screen));
    tap(std::string("mapmc.") + kNumberButtons[n - 1]);
    EXPECT_TRUE(shown(screen));
    EXPECT_TRUE(shown(screen + ".baslik_en"));
    EXPECT_FALSE(shown(screen + ".baslik_tr"));
    EXPECT_TRUE(shown(screen + ".metin_en"));
    // The open preview covers the map: its arrows take no press.
    tap("mapmc.ok1");
    EXPECT_EQ(root->scene(), 2);
    tap(screen + ".cik");
    EXPECT_FALSE(shown(screen));
  }
  // The text panel that nothing shows hides itself with its close button.
  root->find("mapmc.metinmap")->visible = true;
  tap("mapmc.metinmap.cik");
  EXPECT_FALSE(shown("mapmc.metinmap"));
}

TEST_F(LevelMapTest, ExitBringsBackTheOrdinaryMainScreen) {
  for (const char* durum : {"unic_var", ""}) {
    SCOPED_TRACE(std::string("durum '") + durum + "'");
    bool account = std::string(durum) == "unic_var";
    root->durum = durum;
    root->kulad = account ? "ayse" : "";
    root->firstact = 1;
    enterMap(9);
    tap("mapmc.cik");
    EXPECT_EQ(root->mapac, 0);
    EXPECT_EQ(root->scene(), 2);
    EXPECT_FALSE(shown("mapmc"));
    EXPECT_TRUE(shown("akanboard"));
    EXPECT_EQ(shown("usermc"), account);
    EXPECT_EQ(text("usermc.user_txt"), account ? "ayse" : "");
    // The menu offers log-in only without the badge.
    root->urlmon = 1;
    tap("menuac");
    EXPECT_TRUE(shown("anamenu"));
    EXPECT_EQ(shown("anamenu.kulgir"), !account);

    // The next entry is the ordinary main screen, and the map made on it
    // leaves the play mode and the badge alone.
    root->mapten = 0;
    enterMain();
    EXPECT_FALSE(shown("mapmc"));
    EXPECT_TRUE(shown("akanboard"));
    EXPECT_EQ(shown("usermc"), account);
    EXPECT_EQ(root->mapten, 0);
  }
}

}  // namespace
