// The main screen and its menu on the game's own drawn content and scene
// table: which twin shows, when the menu opens, where its buttons lead, the
// completion of a log-in, the links, quit and the consent form.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "platform/advert_stage.h"
#include "platform/adverts.h"
#include "platform/library.h"
#include "platform/quit.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer_scheduler.h"
#include "shell/anasahne.h"
#include "shell/banner.h"
#include "shell/main_menu.h"
#include "shell/main_screen.h"
#include "support/probes.h"

using namespace platform;

namespace {

// Every twin of the main screen and the menu.
const char* const kTwins[] = {
    "basliktr",         "baslikeng",         "menuac",          "menuacen",
    "anamenu.yenioyun", "anamenu.startnew",  "anamenu.kdevam",  "anamenu.kcontinue",
    "anamenu.kulgir",   "anamenu.enterbtn",  "anamenu.skorbtn", "anamenu.scorebtn",
    "anamenu.hak",      "anamenu.about",     "anamenu.kayoyun", "anamenu.savedgames",
    "anamenu.exitbtn",  "anamenu.exitbtnen", "anamenu.otkapa",  "anamenu.exitnik",
};

struct MainScreen : ::testing::Test {
  Stage stage{800, 480};
  Library library;
  Quit quit;
  std::vector<std::string> opened;
  int ended = 0;
  std::shared_ptr<shell::Anasahne> root;

  void SetUp() override {
    library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols");
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.quit = &quit;
    s.open_url = [this](const std::string& url) { opened.push_back(url); };
    s.end_program = [this] { ++ended; };
    build(s);
  }
  void build(shell::Services s) {
    shell::SceneTable scenes;
    ASSERT_TRUE(scenes.load(FAIRY_SOURCE_DIR "/assets/scenes.xml"));
    shell::register_banner(library);
    root = std::make_shared<shell::Anasahne>(s, std::move(scenes));
    shell::install_main_screen(library, *root);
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
  std::shared_ptr<shell::AnaMenu> menu() { return root->childAs<shell::AnaMenu>("anamenu"); }
  // On screen: the object and everything above it visible.
  bool shown(const std::string& path) { return testsupport::shown_on_screen(*root, path); }
  std::string text(const std::string& path) { return testsupport::text_at(*root, path); }
  // A press and release at the centre of the object, through the stage.
  void tap(const std::string& path) { ASSERT_TRUE(testsupport::tap_at(stage, *root, path)) << path; }
  void openMenu() {
    root->urlmon = 1;
    tap(root->english() ? "menuacen" : "menuac");
    ASSERT_TRUE(shown("anamenu"));
  }
};

TEST_F(MainScreen, OnlyTheLanguagesTwinShows) {
  struct Case {
    const char* dil;
    double puan, levels;
    const char* durum;
    std::set<std::string> expected;
  };
  const Case cases[] = {
      // A fresh start without an account.
      {"trk",
       0,
       0,
       "",
       {"basliktr", "menuac", "anamenu.yenioyun", "anamenu.skorbtn", "anamenu.hak", "anamenu.exitbtn",
        "anamenu.kayoyun", "anamenu.kulgir"}},
      {"eng",
       0,
       0,
       "",
       {"baslikeng", "menuacen", "anamenu.startnew", "anamenu.scorebtn", "anamenu.about", "anamenu.exitbtnen",
        "anamenu.savedgames", "anamenu.enterbtn"}},
      // Progress offers continue; with an account the badge replaces log-in.
      {"trk",
       150,
       4,
       "",
       {"basliktr", "menuac", "anamenu.kdevam", "anamenu.skorbtn", "anamenu.hak", "anamenu.exitbtn", "anamenu.kayoyun",
        "anamenu.kulgir"}},
      {"trk",
       120,
       3,
       "unic_var",
       {"basliktr", "menuac", "anamenu.kdevam", "anamenu.skorbtn", "anamenu.hak", "anamenu.exitbtn",
        "anamenu.kayoyun"}},
      // A finished game offers a new one.
      {"eng",
       500,
       9,
       "unic_var",
       {"baslikeng", "menuacen", "anamenu.startnew", "anamenu.scorebtn", "anamenu.about", "anamenu.exitbtnen",
        "anamenu.savedgames"}},
      // A score without a level to go back to: continue would lead nowhere.
      {"eng",
       50,
       0,
       "",
       {"baslikeng", "menuacen", "anamenu.startnew", "anamenu.scorebtn", "anamenu.about", "anamenu.exitbtnen",
        "anamenu.savedgames", "anamenu.enterbtn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dil) + " puan " + std::to_string(c.puan) + " levels " + std::to_string(c.levels) +
                 " durum '" + c.durum + "'");
    root->dil = c.dil;
    root->puan = root->puantut = c.puan;
    root->levels = root->leveltut = c.levels;
    root->durum = c.durum;
    root->firstact = 1;
    enterMain();
    EXPECT_TRUE(shown("akanboard"));
    EXPECT_FALSE(shown("anamenu"));
    EXPECT_EQ(shown("usermc"), std::string(c.durum) == "unic_var");
    openMenu();
    EXPECT_FALSE(shown("akanboard"));
    for (const char* name : kTwins) EXPECT_EQ(shown(name), c.expected.count(name) == 1) << name;
  }
}

TEST_F(MainScreen, MenuOpensOnlyWhileTheServerIsReachable) {
  enterMain();
  root->announceStatusn(false);
  tap("menuac");
  EXPECT_FALSE(shown("anamenu"));
  EXPECT_TRUE(shown("akanboard"));

  root->announceStatusn(true);
  EXPECT_EQ(root->urlmon, 1);
  tap("menuac");
  EXPECT_TRUE(shown("anamenu"));
  EXPECT_FALSE(shown("akanboard"));
  tap("anamenu.cik");
  EXPECT_FALSE(shown("anamenu"));
  EXPECT_TRUE(shown("akanboard"));

  // English twin, and the connection going again.
  tap("enbtn");
  root->announceStatusn(false);
  tap("menuacen");
  EXPECT_FALSE(shown("anamenu"));
  EXPECT_EQ(text("mesajanamc2.mesaj.mesaj"), "DEVİCE NOT CONNECT TO INTERNET!!!");

  // A report while a level is shown touches only what that scene holds.
  root->gotoScene(6);
  root->announceStatusn(true);
  EXPECT_EQ(root->urlmon, 1);
  root->announceStatusn(false);
  EXPECT_EQ(root->urlmon, 0);
}

TEST_F(MainScreen, NewGameAndContinueGoByLevels) {
  struct Case {
    const char* button;
    double levels, puan;
    int scene;
    double mapten;
  };
  const Case cases[] = {
      {"yenioyun", 0, 0, 15, 0},   // the story first
      {"startnew", 3, 0, 6, 0},    // the level of `levels`, progress kept
      {"yenioyun", 9, 500, 4, 1},  // a finished game: level 1 as a replay
      {"kdevam", 4, 150, 7, 0},    {"kcontinue", 8, 900, 11, 0},
      {"kdevam", 0, 0, 2, 0},  // nothing to continue: only the play mode changes
      {"kcontinue", 9, 500, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " levels " + std::to_string(c.levels));
    root->dil = std::string(c.button) == "startnew" || std::string(c.button) == "kcontinue" ? "eng" : "trk";
    root->levels = c.levels;
    root->puan = c.puan;
    root->firstact = 1;
    enterMain();
    openMenu();
    root->mapten = 2;
    root->startno = 1;
    std::string path = std::string("anamenu.") + c.button;
    if (shown(path)) {
      tap(path);
    } else {
      // Hidden by the rules above; its handler still does no harm.
      auto b = root->find(path);
      ASSERT_TRUE(b && b->has(PointerKind::Down));
      b->handler(PointerKind::Down)(PointerEvent{});
    }
    EXPECT_EQ(root->scene(), c.scene);
    EXPECT_EQ(root->mapten, c.mapten);
    EXPECT_EQ(root->levels, c.levels);
    if (std::string(c.button) == "yenioyun" || std::string(c.button) == "startnew") {
      EXPECT_EQ(root->startno, 0);
    }
  }
}

TEST_F(MainScreen, OtherMenuButtonsLeadToTheirScenes) {
  struct Case {
    const char* button;
    int scene;
  };
  for (Case c : {Case{"skorbtn", 16}, Case{"hak", 12}, Case{"kayoyun", 3}}) {
    SCOPED_TRACE(c.button);
    enterMain();
    openMenu();
    tap(std::string("anamenu.") + c.button);
    EXPECT_EQ(root->scene(), c.scene);
  }
  // Log in opens the device-account form by name and keeps the player here.
  enterMain();
  openMenu();
  tap("anamenu.kulgir");
  EXPECT_EQ(root->scene(), 2);
  EXPECT_EQ(root->startno, 1);
  EXPECT_TRUE(root->child("unickayit")->visible);
}

TEST_F(MainScreen, LanguageButtons) {
  enterMain();
  tap("enbtn");
  EXPECT_EQ(root->dil, "eng");
  EXPECT_EQ(root->tmsj, 0);  // level 1's big-stone hint armed
  EXPECT_TRUE(shown("baslikeng"));
  EXPECT_TRUE(shown("menuacen"));
  EXPECT_TRUE(shown("enbtn.secili"));
  EXPECT_FALSE(shown("trbtn.secili"));
  root->tmsj = 1;
  tap("trbtn");
  EXPECT_EQ(root->dil, "trk");
  EXPECT_EQ(root->tmsj, 1);
  EXPECT_TRUE(shown("basliktr"));
  EXPECT_FALSE(shown("baslikeng"));
}

TEST_F(MainScreen, LanguageTriggerAppliesDilOnItsLoop) {
  enterMain();
  root->dil = "eng";  // written elsewhere, without the buttons
  EXPECT_TRUE(shown("basliktr"));
  stage.advanceBy(3000);
  EXPECT_TRUE(shown("baslikeng"));
  EXPECT_FALSE(shown("basliktr"));
}

TEST_F(MainScreen, EntryResetsAnUnsavedRunAndShowsTheBadgeOnlyForAnAccount) {
  // Level 1 finished without an account and without saving: back to nothing.
  root->levels = 2;
  root->puan = 80;
  enterMain();
  EXPECT_EQ(root->levels, 0);
  EXPECT_EQ(root->puan, 0);
  // Once registered at the tally, progress stays.
  root->levels = 2;
  root->puan = 80;
  root->firstact = 1;
  enterMain();
  EXPECT_EQ(root->levels, 2);
  EXPECT_EQ(root->puan, 80);

  // The levels show the badge without an account; the main screen hides it again.
  root->gotoScene(5);
  EXPECT_TRUE(shown("usermc"));
  root->gotoScene(2);
  EXPECT_FALSE(shown("usermc"));
  openMenu();
  EXPECT_TRUE(shown("anamenu.kulgir"));

  root->durum = "unic_var";
  root->kulad = "ali";
  enterMain();
  EXPECT_TRUE(shown("usermc"));
  EXPECT_EQ(text("usermc.user_txt"), "ali");
  openMenu();
  EXPECT_FALSE(shown("anamenu.kulgir"));
  EXPECT_FALSE(shown("anamenu.enterbtn"));
}

TEST_F(MainScreen, KayittamamWelcomesThePlayer) {
  enterMain();
  openMenu();
  root->kulad = "ali";
  root->startno = 1;                     // opened from the menu's log-in button
  auto panel = root->child("kayitmc2");  // a log-in panel still open
  ASSERT_NE(panel, nullptr);
  panel->visible = true;
  root->kayittamam();
  EXPECT_EQ(root->scene(), 2);
  EXPECT_EQ(root->durum, "unic_var");
  EXPECT_TRUE(shown("usermc"));
  EXPECT_EQ(text("usermc.user_txt"), "ali");
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(root->monitorno, 2);
  EXPECT_TRUE(shown("mesajanamc"));
  EXPECT_EQ(text("mesajanamc.mesaj.mesaj"), "BAŞARILI GİRİŞ.. \n HOŞGELDİN ali");
  EXPECT_FALSE(shown("anamenu.kulgir"));

  root->dil = "eng";
  root->kayittamam();
  EXPECT_EQ(text("mesajanamc.mesaj.mesaj"), "SUCCES ENTER!!! \n WELLCOME ali");
  EXPECT_EQ(root->monitorno, 2);  // no panel was open this time

  // Not opened from the menu: play goes on by `levels`, the play mode kept.
  struct Case {
    double levels;
    int scene;
  };
  for (Case c : {Case{0, 15}, Case{9, 4}, Case{3, 6}}) {
    SCOPED_TRACE(c.levels);
    enterMain();
    root->startno = 0;
    root->levels = c.levels;
    root->mapten = 2;
    root->kayittamam();
    EXPECT_EQ(root->scene(), c.scene);
    EXPECT_EQ(root->mapten, 2);
  }
}

TEST_F(MainScreen, LogOutForgetsTheAccount) {
  root->durum = "unic_var";
  root->kulad = "ali";
  root->puan = root->puantut = 300;
  root->levels = root->leveltut = 5;
  root->can = 2;
  enterMain();
  openMenu();
  menu()->otk();
  EXPECT_EQ(root->kulad, "");
  EXPECT_EQ(root->durum, "");
  EXPECT_EQ(root->puan, 0);
  EXPECT_EQ(root->levels, 0);
  EXPECT_EQ(root->can, 4);
  EXPECT_EQ(root->puantut, 300);
  EXPECT_EQ(root->leveltut, 5);
  EXPECT_FALSE(shown("usermc"));
  EXPECT_FALSE(shown("anamenu"));
  EXPECT_TRUE(menu()->getChildByName("kulgir")->visible);
}

TEST_F(MainScreen, QuitAsksThePlatformFirst) {
  bool cancel = true;
  quit.add_exiting_listener([&cancel](ExitingEvent& e) {
    if (cancel) e.cancel();
  });
  enterMain();
  openMenu();
  tap("anamenu.exitbtn");
  EXPECT_EQ(ended, 0);
  cancel = false;
  tap("anamenu.exitbtn");
  EXPECT_EQ(ended, 1);
}

TEST_F(MainScreen, LinksOpenTheMakersPagesOnAClick) {
  enterMain();
  auto c = root->child("analink")->stageBounds().centre();
  stage.pointerDown(1, c.x, c.y);
  EXPECT_TRUE(opened.empty());  // a press alone is not a click
  stage.pointerUp(1, c.x, c.y);
  tap("privacyp");
  std::string site = build_settings::maker_site;
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], site);
  EXPECT_EQ(opened[1], site + "privacy_policy_lumo.html");
}

// The advertising service on the root: the under-age tag on every request and
// the consent form on entering the main screen.
struct Adverts : MainScreen {
  TimerScheduler scheduler;
  std::unique_ptr<AdService> ads;
  std::unique_ptr<StageAdDrawing> drawing;

  void SetUp() override {}
  void start(ConsentMode consent) {
    library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols");
    AdSettings as;
    as.consent = consent;
    ads = std::make_unique<AdService>(stage.inbox(), scheduler, as);
    drawing = std::make_unique<StageAdDrawing>(stage, *ads);
    ads->set_drawing(drawing.get());
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.ads = ads.get();
    build(s);
    root->gotoScene(1);
    stage.advanceBy(100);
    stage.advanceBy(100);
  }
  void TearDown() override {
    MainScreen::TearDown();
    root.reset();
    drawing.reset();
    ads.reset();
  }
  bool formShown() { return stage.top()->getChildByName("consentform") != nullptr; }
};

TEST_F(Adverts, EveryRequestIsTaggedUnderAge) {
  start(ConsentMode::given);
  ASSERT_NE(root->adView2, nullptr);
  EXPECT_TRUE(root->adView2->loaded());
  ASSERT_GE(ads->requests().size(), 2u);  // the banner and the interstitial
  for (const auto& r : ads->requests()) EXPECT_TRUE(r.under_age_tag) << r.unit_id;
  root->gotoScene(2);
  stage.advanceBy(100);
  EXPECT_FALSE(formShown());
  EXPECT_FALSE(root->adView2->visible());
}

TEST_F(Adverts, ConsentFormShowsOnEachEntryUntilAgreed) {
  start(ConsentMode::required);
  root->gotoScene(2);
  stage.advanceBy(100);
  ASSERT_TRUE(formShown());
  root->gotoScene(3);
  root->gotoScene(2);
  stage.advanceBy(100);
  EXPECT_TRUE(formShown());
  EXPECT_TRUE(ads->consent_form_showing());
  ads->press_consent_agree();
  stage.advanceBy(100);
  EXPECT_FALSE(formShown());
  root->gotoScene(3);
  root->gotoScene(2);
  stage.advanceBy(100);
  EXPECT_FALSE(formShown());
}

TEST_F(Adverts, ConsentAnswerAfterTheRootIsGoneDoesNothing) {
  start(ConsentMode::required);
  root->gotoScene(2);  // the consent request is in the inbox now
  stage.top()->removeChild(root.get());
  root.reset();
  stage.advanceBy(100);
  EXPECT_FALSE(formShown());
}

}  // namespace
