// The main screen's account panel `unickayit`.
#include "account/menu_panel.h"
#include "fixture.h"

namespace account_test {
namespace {

// Exercises the main screen's panel that registers the device under a nickname. Each test enters
// scene 2 first, because open() looks the panel up there, and then lets run() deliver the
// monitor's first report. A press before that report is ignored, one made while the server is
// unreachable is answered on the root's banner, and one with an empty field on the panel's own.
// Otherwise a request goes out, and its answer decides whether the panel closes.
struct MenuPanel : AccountFixture {
  std::shared_ptr<account::KayitEkrani2> panel;

  // The menu's log-in button: `startno` 1, `dildeg`, shown.
  void open() {
    panel = root->childAs<account::KayitEkrani2>("unickayit");
    ASSERT_TRUE(panel);
    root->startno = 1;
    panel->dildeg();
    panel->visible = true;
  }
};

TEST_F(MenuPanel, RegistersTheDeviceAfterTheFirstReport) {
  server->answer("lumokayitun.asp", "sonuc=1");
  // Nonzero values, so that the zeros checked at the end show that registering cleared all four.
  root->puan = root->puantut = 30;
  root->levels = root->leveltut = 2;
  root->gotoScene(2);
  open();
  type(*panel, "kulad_txt", "zeynep");
  tap(*panel, "kaydet_btn");  // before the monitor's first report: nothing
  EXPECT_FALSE(panel->armed());
  run();
  EXPECT_TRUE(panel->armed());
  EXPECT_EQ(sent(server::paths::kayitun), 0);

  tap(*panel, "kaydet_btn");
  run();
  EXPECT_EQ(server->bodies("lumokayitun.asp"), std::vector<std::string>{"kuladi=zeynep&unicid=cihaz-1"});
  EXPECT_FALSE(panel->monitor.running());
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(root->kulad, "zeynep");
  EXPECT_EQ(root->deger, 1);
  for (double v : {root->puan, root->puantut, root->levels, root->leveltut}) EXPECT_EQ(v, 0);
  EXPECT_EQ(kayittamam_calls, 1);
}

TEST_F(MenuPanel, EmptyNicknameRefusalAndTheEnterKey) {
  root->gotoScene(2);
  open();
  run();
  tap(*panel, "kaydet_btn");
  EXPECT_EQ(bannerText(*panel), "FORMDA BOŞLUK BIRAKMAYINIZ...");
  EXPECT_EQ(root->deger, 1);

  server->answer("lumokayitun.asp", "sonuc=0");
  type(*panel, "kulad_txt", " ");  // a blank is a character
  stage.keyDown(platform::Key::Enter);
  run();
  // Form encoding writes a space as a plus sign; the nickname is not trimmed, so a lone blank
  // passes the empty check.
  EXPECT_EQ(server->bodies("lumokayitun.asp"), std::vector<std::string>{"kuladi=+&unicid=cihaz-1"});
  EXPECT_EQ(bannerText(*panel), "KAYDINIZI ALAMADIK.LÜTFEN BİLGİLERİNİZİ KONTROL EDİP TEKRAR DENEYİNİZ...");
  EXPECT_TRUE(panel->visible);
  // The monitor is stopped; its last report, reachable, still counts.
  stage.keyDown(platform::Key::Enter);
  run();
  // The count includes the refused request: one before, one now.
  EXPECT_EQ(sent(server::paths::kayitun), 2);

  // Hidden, the panel does not answer Enter.
  tap(*panel, "cik");
  EXPECT_FALSE(panel->visible);
  stage.keyDown(platform::Key::Enter);
  run();
  EXPECT_EQ(sent(server::paths::kayitun), 2);
}

TEST_F(MenuPanel, OfflinePressTellsOnTheRootThenSendsOnceBack) {
  serverDown();
  root->gotoScene(2);
  open();
  run();
  // Armed means that a report has come in, not that the server was reachable.
  ASSERT_TRUE(panel->armed());
  type(*panel, "kulad_txt", "zeynep");
  tap(*panel, "kaydet_btn");
  run();
  EXPECT_EQ(bannerText(*root), "KAYIT veya GİRİŞ İÇİN İNTERNETE BAĞLI OLMALISINIZ...");
  EXPECT_EQ(bannerText(*panel), "");
  EXPECT_EQ(sent(server::paths::kayitun), 0);

  serverUp();
  server->answer("lumokayitun.asp", "sonuc=1");
  nextProbe();
  tap(*panel, "kaydet_btn");
  run();
  // One body after two presses: the offline press was dropped, not queued for later.
  EXPECT_EQ(server->bodies("lumokayitun.asp").size(), 1u);
  EXPECT_EQ(kayittamam_calls, 1);
}

TEST_F(MenuPanel, OpeningFollowsTheLanguageAndCloseTheTicker) {
  root->gotoScene(2);
  root->dil = "eng";  // switched after the main screen was entered
  open();
  EXPECT_EQ(text(*panel, "metin"), "ENTER YOUR NAME OR A NİCKNAME...");
  EXPECT_TRUE(visible(*panel, "save_btn"));
  EXPECT_FALSE(visible(*panel, "kaydet_btn"));
  run();
  tap(*panel, "save_btn");
  EXPECT_EQ(bannerText(*panel), "FILL THE WRITE BOXES!!");

  auto ticker = root->child("akanboard");
  // Hidden by hand so that each close shows its effect: with startno 1 the ticker stays hidden,
  // with 0 it comes back.
  ticker->visible = false;
  tap(*panel, "cik");  // opened from the menu: the ticker stays as it was
  EXPECT_FALSE(ticker->visible);
  root->startno = 0;
  panel->visible = true;
  tap(*panel, "cik");
  EXPECT_TRUE(ticker->visible);
  EXPECT_FALSE(panel->visible);
}

}  // namespace
}  // namespace account_test
