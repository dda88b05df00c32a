// The log-in panels: `kayitmc` on the saved-games scene and `kayitmc2`.
#include "account/kayitmc.h"
#include "account/kayitmc2.h"
#include "fixture.h"

namespace account_test {
namespace {

using account::LoginPanel;

// Exercises the two log-in panels in the scenes that hold them, against a scripted server. The
// usual path is to enter a scene, call run() so that the panel's monitor reports, reach the form
// page, script an answer, submit, and call run() again before reading the request, the banners and
// the root's account fields. The first panel waits for a choice, while the second moves on to
// log-in by itself. In both, root->deger records the form that was opened: 1 for log-in, 2 for a
// new user.
struct LoginPanels : AccountFixture {
  std::shared_ptr<account::McKayit> kayitmc;

  void savedGames() {
    // Starts from 1 so that the 0 checked after the scene change can only come from entering the
    // scene.
    root->startno = 1;
    root->gotoScene(3);
    kayitmc = root->childAs<account::McKayit>("kayitmc");
    ASSERT_TRUE(kayitmc);
  }
  std::shared_ptr<account::McKayit2> kayitmc2() { return root->childAs<account::McKayit2>("kayitmc2"); }
};

TEST_F(LoginPanels, SavedGamesShowsTheChoiceArmedByTheFirstReport) {
  root->dil = "eng";
  savedGames();
  EXPECT_TRUE(kayitmc->visible);
  EXPECT_EQ(root->startno, 0);  // opened by the scene: a log-in goes on to the level
  EXPECT_TRUE(visible(*kayitmc, "userenter") && visible(*kayitmc, "crnewuser"));
  EXPECT_FALSE(visible(*kayitmc, "kulgir") || visible(*kayitmc, "yenikul"));
  tap(*kayitmc, "crnewuser");  // not armed yet
  EXPECT_EQ(kayitmc->currentFrame(), LoginPanel::kChoicePage);
  stage.keyDown(platform::Key::Enter);  // page 1: Enter does nothing
  run();
  EXPECT_EQ(kayitmc->currentFrame(), LoginPanel::kChoicePage);

  tap(*kayitmc, "crnewuser");
  ASSERT_TRUE(kayitmc->onFormPage());
  EXPECT_FALSE(kayitmc->monitor.running());
  EXPECT_EQ(root->deger, 2);
  EXPECT_EQ(text(*kayitmc, "nickname"), "WRITE A NICKNAME FOR YOURSELF");
  EXPECT_TRUE(visible(*kayitmc, "savebtn"));
  // In English the new-user form submits with savebtn, so its Turkish twin kaydet stays hidden.
  // The password parts are hidden too, because this panel registers with a nickname alone.
  for (const char* hidden : {"kaydet", "giris", "nenter", "sifre_txt", "csifre_txt", "password"})
    EXPECT_FALSE(visible(*kayitmc, hidden)) << hidden;

  // Back, then log in: the password and its caption show again.
  tap(*kayitmc, "geribtn");
  EXPECT_EQ(kayitmc->currentFrame(), LoginPanel::kChoicePage);
  run();
  tap(*kayitmc, "userenter");
  ASSERT_TRUE(kayitmc->onFormPage());
  EXPECT_EQ(text(*kayitmc, "nickname"), "ENTER WITH A NICKNAME SAVED BEFORE");
  EXPECT_EQ(text(*kayitmc, "kuladgir"), "NICK NAME:");
  for (const char* shown : {"nenter", "sifre_txt", "password"}) EXPECT_TRUE(visible(*kayitmc, shown)) << shown;
  for (const char* hidden : {"giris", "savebtn", "csifre_txt"}) EXPECT_FALSE(visible(*kayitmc, hidden)) << hidden;
}

TEST_F(LoginPanels, OfflineChoiceTellsOnTheRoot) {
  serverDown();
  savedGames();
  run();
  // A report that the server is unreachable still arms the buttons: this tap is answered with a
  // message, where one made before any report is ignored.
  tap(*kayitmc, "kulgir");
  EXPECT_EQ(kayitmc->currentFrame(), LoginPanel::kChoicePage);
  EXPECT_EQ(bannerText(*root), "KAYIT veya GİRİŞ İÇİN İNTERNETE BAĞLI OLMALISINIZ...");
  serverUp();
  // The monitor has to probe again before the panel can know that the server is back.
  nextProbe();
  tap(*kayitmc, "kulgir");
  EXPECT_TRUE(kayitmc->onFormPage());
}

TEST_F(LoginPanels, NewUserTakenThenRegistered) {
  savedGames();
  run();
  tap(*kayitmc, "yenikul");
  ASSERT_TRUE(kayitmc->onFormPage());
  stage.keyDown(platform::Key::Enter);
  EXPECT_EQ(bannerText(*kayitmc), "FORMDA BOŞLUK BIRAKMAYINIZ...");

  server->answer("lumokayitun2.asp", "sonuc=2");
  type(*kayitmc, "kulad_txt", "ali");
  stage.keyDown(platform::Key::Enter);
  run();
  EXPECT_EQ(bannerText(*kayitmc), "KULLANICI ADINIZ DAHA ÖNCE KAYDEDİLMİŞ...");
  EXPECT_EQ(text(*kayitmc, "kulad_txt"), "ali");
  EXPECT_EQ(kayittamam_calls, 0);

  server->answer("lumokayitun2.asp", "sonuc=1");
  // Both start at 5 so that the zero sum below shows that registering wiped them, not that they
  // were never set.
  root->puan = root->levels = 5;
  type(*kayitmc, "kulad_txt", "ayse");
  tap(*kayitmc, "kaydet");
  run();
  EXPECT_EQ(server->bodies("lumokayitun2.asp").back(), "kuladi=ayse&unicid=cihaz-1");
  // A new account is set up on the root from the typed nickname, with no log-in request after the
  // registration.
  EXPECT_EQ(sent(server::paths::girisun), 0);
  EXPECT_EQ(root->kulad, "ayse");
  EXPECT_EQ(root->puan + root->puantut + root->levels + root->leveltut, 0);
  EXPECT_EQ(kayittamam_calls, 1);
  EXPECT_FALSE(kayitmc->visible);
  EXPECT_EQ(text(*kayitmc, "kulad_txt"), "");
}

TEST_F(LoginPanels, LogInRestoresTheAccountAndEmptiesTheFields) {
  savedGames();
  run();
  tap(*kayitmc, "kulgir");
  ASSERT_TRUE(kayitmc->onFormPage());
  tap(*kayitmc, "giris");  // both empty: the message, no request
  EXPECT_EQ(bannerText(*kayitmc), "FORMDA BOŞLUK BIRAKMAYINIZ...");
  run();
  EXPECT_EQ(sent(server::paths::girisun), 0);

  // A nickname and no password goes to the server, which refuses it.
  server->answer("lumogirisun.asp", "sonuc=0");
  type(*kayitmc, "kulad_txt", "veli");
  stage.keyDown(platform::Key::Enter);
  run();
  // The list holds one body, so the tap on the empty form sent nothing. The missing password
  // travels as an empty sifre value.
  EXPECT_EQ(server->bodies("lumogirisun.asp"), std::vector<std::string>{"kuladi=veli&sifre=&unicid=cihaz-1"});
  // A refusal is told on the root's banner, while the empty-form message above appeared on the
  // panel's own.
  EXPECT_EQ(bannerText(*root), "LÜTFEN BİLGİLERİNİZİ KONTROL EDİP TEKRAR DENEYİNİZ...");
  EXPECT_EQ(text(*kayitmc, "kulad_txt"), "veli");

  server->answer("lumogirisun.asp", "sonuc=1&kulad=veli&puan=150&can=2&levels=3");
  type(*kayitmc, "sifre_txt", "gizli1");
  tap(*kayitmc, "giris");
  run();
  // One answer fills paired fields: puan=150 lands in puan and puantut, and levels=3 in levels and
  // leveltut.
  EXPECT_EQ(root->kulad, "veli");
  EXPECT_EQ(root->puan, 150);
  EXPECT_EQ(root->puantut, 150);
  EXPECT_EQ(root->can, 2);
  EXPECT_EQ(root->levels, 3);
  EXPECT_EQ(root->leveltut, 3);
  EXPECT_EQ(root->deger, 1);
  EXPECT_EQ(kayittamam_calls, 1);
  EXPECT_FALSE(kayitmc->visible);
  EXPECT_EQ(text(*kayitmc, "kulad_txt"), "");
  EXPECT_EQ(text(*kayitmc, "sifre_txt"), "");
}

TEST_F(LoginPanels, SecondPanelPassesOnByItselfAndTellsOnItsOwnBanner) {
  serverDown();
  root->gotoScene(2);
  auto panel = kayitmc2();
  run();
  EXPECT_EQ(panel->currentFrame(), LoginPanel::kChoicePage);
  EXPECT_EQ(bannerText(*root), "");  // hidden, it keeps quiet
  for (const char* hidden : {"kulgir", "userenter", "yenikul", "crnewuser"})
    EXPECT_FALSE(visible(*panel, hidden)) << hidden;
  // Shown while still on page 1; the next successful probe then moves it to the form without any
  // tap.
  panel->visible = true;
  serverUp();
  nextProbe();
  ASSERT_TRUE(panel->onFormPage());
  EXPECT_EQ(root->deger, 1);
  EXPECT_FALSE(visible(*panel, "cpassword") || visible(*panel, "csifre_txt") || visible(*panel, "savebtn"));

  server->answer("lumogiris.asp", "sonuc=0");
  type(*panel, "kulad_txt", "veli");
  type(*panel, "sifre_txt", "yanlis");
  stage.keyDown(platform::Key::Enter);
  run();
  EXPECT_EQ(server->bodies("lumogiris.asp"), std::vector<std::string>{"kuladi=veli&sifre=yanlis&unicid=cihaz-1"});
  EXPECT_EQ(bannerText(*panel), "LÜTFEN BİLGİLERİNİZİ KONTROL EDİP TEKRAR DENEYİNİZ...");
  EXPECT_EQ(bannerText(*root), "");

  // Close from page 2: page 1 again, which passes on once the server answers.
  tap(*panel, "cik2");
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(panel->currentFrame(), LoginPanel::kChoicePage);
  run();
  EXPECT_TRUE(panel->onFormPage());
}

TEST_F(LoginPanels, TheRootStopsTheCheckOfThePanelThatLoggedIn) {
  serverDown();
  root->gotoScene(2);
  auto panel = kayitmc2();
  run();
  ASSERT_TRUE(panel->monitor.running());
  // Must be set before the scene change, which goes by it to find the check to stop. The server
  // stays down, so the monitor cannot have ended by finding it.
  root->monitorno = 2;
  root->gotoScene(4);
  EXPECT_FALSE(panel->monitor.running());
}

}  // namespace
}  // namespace account_test
