// The level-1 tally's registration panels, standalone in a level clip.
#include "account/nickname_form.h"
#include "account/password_form.h"
#include "fixture.h"

namespace account_test {
namespace {

using account::RegistrationPanel;

// Exercises two registration panels through their common base, picked by library class name: one
// asks for a nickname and a password typed twice, the other for a nickname only. make() puts the
// hidden panel into the level clip, save() shows it and starts its server check, and fill() types
// into the form that follows. After sonuc=1 a second request re-reads the account into the root.
// The panel then calls its own kayittamam, counted here in tally_calls, and not the root's
// completion.
struct Registration : AccountFixture {
  std::shared_ptr<RegistrationPanel> panel;
  int tally_calls = 0;

  // The panel as the tally holds it: inside the level clip, hidden until save.
  void make(const char* cls) {
    // Comes first because the level clip that receives the panel, o1l1, belongs to this scene.
    root->gotoScene(4);
    panel = library.create_as<RegistrationPanel>(cls);
    ASSERT_TRUE(panel);
    panel->name = "kayitmc";
    panel->visible = false;
    panel->kayittamam = [this] { ++tally_calls; };
    root->child("o1l1")->addChild(panel);
    run();  // kayitmc2's own check finds the server and stops
  }
  // What level 1 left on the root.
  void levelOneResult(double puan, double levels, double can) {
    root->puan = puan;
    root->levels = levels;
    root->can = can;
  }
  // The tally's save button: show the panel, then mon().
  void save() {
    panel->visible = true;
    panel->mon();
    run();
  }
  void fill(const std::string& nick, const std::string& sifre, const std::string& again) {
    type(*panel, "kulad_txt", nick);
    // The nickname form has no password fields, so these lookups let one helper serve both panels.
    if (panel->find("sifre_txt")) type(*panel, "sifre_txt", sifre);
    if (panel->find("csifre_txt")) type(*panel, "csifre_txt", again);
  }
};

TEST_F(Registration, PasswordFormChecksItsFieldsBeforeSending) {
  make("level1kayitmc_145");
  save();
  ASSERT_TRUE(panel->onFormPage());
  EXPECT_TRUE(visible(*panel, "kaydet"));
  EXPECT_FALSE(visible(*panel, "savebtn"));
  EXPECT_FALSE(visible(*panel, "giris") || visible(*panel, "nenter"));
  EXPECT_EQ(text(*panel, "cpassword"), "ŞİFRE \n tekrar:");
  for (const char* f : {"sifre_txt", "csifre_txt"})
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::TextField>(panel->find(f))->displayAsPassword) << f;

  struct {
    const char *nick, *sifre, *again, *message;
  } cases[] = {
      {"", "gizli1", "gizli1", "FORMDA BOŞLUK BIRAKMAYINIZ..."},
      {"veli", "", "gizli1", "FORMDA BOŞLUK BIRAKMAYINIZ..."},
      {"veli", "gizli1", "", "FORMDA BOŞLUK BIRAKMAYINIZ..."},
      {"veli", "gizli1", "gizli2", "ŞİFRELERİNİZ UYUŞMUYOR..."},
      {"veli", "gizli1", "gizli1 ", "ŞİFRELERİNİZ UYUŞMUYOR..."},  // nothing is trimmed
  };
  // The banner is read straight after each tap, so these checks need no answer from the server.
  // The single run() after the loop would let out any request that a tap had wrongly started.
  for (const auto& c : cases) {
    fill(c.nick, c.sifre, c.again);
    tap(*panel, "kaydet");
    EXPECT_EQ(bannerText(*panel), c.message) << c.nick << "/" << c.sifre << "/" << c.again;
  }
  run();
  EXPECT_EQ(sent(server::paths::kayit2), 0);
}

TEST_F(Registration, PasswordFormRegisteredRecordsTheAccount) {
  make("level1kayitmc_145");
  levelOneResult(45, 2, 3);
  // Two answers are needed: the first accepts the registration, the second serves the re-read that
  // follows it.
  server->answer("lumokayit2.asp", "sonuc=1");
  server->answer("lumogiris.asp?cagir=1", "sonuc=1&kulad=veli&puan=45&can=3&levels=2&l1=45");
  save();
  fill("veli", "gizli1", "gizli1");
  root->dil = "eng";  // the Enter key does what the visible button does, whatever the language
  stage.keyDown(platform::Key::Enter);
  run();
  ASSERT_EQ(server->bodies("lumokayit2.asp"),
            std::vector<std::string>{"kuladi=veli&sifre=gizli1&puan=45&can=3&levels=2"});
  EXPECT_EQ(server->bodies("lumogiris.asp?cagir=1"), std::vector<std::string>{"kuladi=veli"});
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(tally_calls, 1);
  EXPECT_EQ(root->kulad, "veli");
  EXPECT_EQ(root->durum, "unic_var");
  EXPECT_EQ(root->firstact, 1);
  // levelOneResult() set only puan, levels and can, so puantut, leveltut and l1 were filled in by
  // the registration. l1 is kept as text.
  EXPECT_EQ(root->puantut, 45);
  EXPECT_EQ(root->leveltut, 2);
  EXPECT_EQ(root->l1, "45");
  EXPECT_EQ(kayittamam_calls, 0);  // not the root's completion: no welcome here
}

TEST_F(Registration, RefusedOrTakenKeepsTheForm) {
  // The two known refusals each have a message; an unreadable or empty answer shows none. In every
  // row the form stays open with the nickname still in it, and the account is not re-read.
  struct {
    const char* answer;
    const char* message;
  } cases[] = {
      {"sonuc=0", "KAYDINIZI ALAMADIK.LÜTFEN BİLGİLERİNİZİ KONTROL EDİP TEKRAR DENEYİNİZ..."},
      {"sonuc=2", "KULLANICI ADINIZ DAHA ÖNCE KAYDEDİLMİŞ..."},
      {"sonuc=x", ""},
      {"", ""},
  };
  make("level1kayitmc_145");
  save();
  for (const auto& c : cases) {
    server->answer("lumokayit2.asp", c.answer);
    fill("veli", "gizli1", "gizli1");
    tap(*panel, "kaydet");
    run();
    EXPECT_EQ(bannerText(*panel), c.message) << c.answer;
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(text(*panel, "kulad_txt"), "veli");
    EXPECT_EQ(root->durum, "");
    EXPECT_EQ(tally_calls, 0);
    // One panel serves all the rows, so the old message must be gone before the next one;
    // otherwise the rows that expect an empty banner would see it.
    run(5000);  // the banner hides itself
  }
  EXPECT_EQ(sent(server::paths::giris_cagir), 0);
}

TEST_F(Registration, NicknameFormSendsTheLevelOneResult) {
  make("kayitekrani_146");
  levelOneResult(60, 2, 4);
  save();
  ASSERT_TRUE(panel->onFormPage());
  EXPECT_EQ(text(*panel, "metin"), "ADINIZI YADA TAKMA ADINIZI GİRİN...");
  tap(*panel, "kaydet_btn");
  EXPECT_EQ(bannerText(*panel), "FORMDA BOŞLUK BIRAKMAYINIZ...");

  server->answer("lumokayitun.asp", "sonuc=0");
  type(*panel, "kulad_txt", "ayse");
  tap(*panel, "kaydet_btn");
  run();
  EXPECT_EQ(bannerText(*panel), "KAYDINIZI ALAMADIK.LÜTFEN BİLGİLERİNİZİ KONTROL EDİP TEKRAR DENEYİNİZ...");
  EXPECT_EQ(root->kulad, "");

  server->answer("lumokayitun.asp", "sonuc=1");
  server->answer("lumounic.asp", "sonuc=1&kulad=Ayse&puan=60&levels=2&l1=60");
  stage.keyDown(platform::Key::Enter);
  run();
  // The level result is read from the root when the form is sent and follows the nickname and
  // device id: puan 60, can 4, levels 2.
  EXPECT_EQ(server->bodies("lumokayitun.asp").back(), "kuladi=ayse&unicid=cihaz-1&puan=60&can=4&levels=2");
  EXPECT_EQ(server->bodies("lumounic.asp"), std::vector<std::string>{"kuladi=ayse&unicid=cihaz-1"});
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(tally_calls, 1);
  EXPECT_EQ(root->kulad, "Ayse");  // the re-read's nickname
  EXPECT_EQ(root->durum, "unic_var");
  EXPECT_EQ(root->firstact, 1);
  EXPECT_EQ(root->puantut, 60);
}

TEST_F(Registration, LateAnswerSetsTheRootAndLeavesTheGoneSceneAlone) {
  for (const char* cls : {"kayitekrani_146", "level1kayitmc_145"}) {
    SCOPED_TRACE(cls);
    // The root outlives each pass, so its fields are cleared; otherwise the second class could
    // pass on what the first left behind.
    root->durum = "";
    root->firstact = 0;
    root->kulad = "";
    tally_calls = 0;
    make(cls);
    // Both addresses get an answer because each class registers at its own. No re-read answer is
    // scripted, so the nickname on the root can only be the one typed.
    server->answer("lumokayitun.asp", "sonuc=1");
    server->answer("lumokayit2.asp", "sonuc=1");
    save();
    fill("zeynep", "gizli1", "gizli1");
    stage.keyDown(platform::Key::Enter);
    // Once the test gives up its own pointer, leaving the scene must free the panel. The expired
    // weak pointer shows that the pending request does not keep it alive.
    std::weak_ptr<RegistrationPanel> weak = panel;
    panel.reset();
    root->gotoScene(5);  // the level is left before the answer comes
    ASSERT_TRUE(weak.expired());
    run();
    EXPECT_EQ(root->kulad, "zeynep");
    EXPECT_EQ(root->durum, "unic_var");
    EXPECT_EQ(root->firstact, 1);
    // The answer still updates the root, but the callback of a panel that is gone must not run.
    EXPECT_EQ(tally_calls, 0);
  }
}

TEST_F(Registration, OfflineSaveWaitsWithOneCheckThenShowsTheForm) {
  make("kayitekrani_146");
  // Comes after make(), whose run() needs a reachable server to end kayitmc2's check; otherwise
  // that check would still be probing beside this panel's.
  serverDown();
  save();
  EXPECT_EQ(panel->currentFrame(), RegistrationPanel::kWaitingPage);
  EXPECT_EQ(bannerText(*panel), "KAYIT veya GİRİŞ İÇİN İNTERNETE BAĞLI OLMALISINIZ...");
  // More presses while offline: the message again, still one check.
  for (int i = 0; i < 3; ++i) {
    // Five seconds let the banner hide itself, so the message seen after save() must come from the
    // new press.
    run(5000);
    EXPECT_EQ(bannerText(*panel), "");
    save();
    EXPECT_EQ(bannerText(*panel), "KAYIT veya GİRİŞ İÇİN İNTERNETE BAĞLI OLMALISINIZ...");
    EXPECT_TRUE(panel->checking());
  }
  serverUp();
  nextProbe();
  EXPECT_TRUE(panel->onFormPage());
  EXPECT_FALSE(panel->checking());
  EXPECT_EQ(server->probes(), 1);  // one check probed, not four
  // The count stays at 1 over another interval, so the check has ended and not merely paused.
  nextProbe();
  EXPECT_EQ(server->probes(), 1);

  // Closed and saved again: the form as it was typed.
  type(*panel, "kulad_txt", "ayse");
  tap(*panel, "cik");
  EXPECT_FALSE(panel->visible);
  save();
  nextProbe();
  EXPECT_TRUE(panel->onFormPage());
  EXPECT_EQ(text(*panel, "kulad_txt"), "ayse");
}

}  // namespace
}  // namespace account_test
