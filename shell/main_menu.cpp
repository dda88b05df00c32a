/*
 * Turns presses on the menu panel into scene changes, the log-in form, log-out or quitting, and
 * picks which buttons show. The scene to play comes from root `levels`, through two functions
 * whose 0 means there is nowhere to go, and the handlers then stay put. Both refreshes settle new
 * game and continue by one rule, while the log-in buttons follow whichever refresh ran last.
 */
#include "shell/main_menu.h"

#include <cmath>

#include "platform/find.h"
#include "platform/library.h"
#include "platform/quit.h"
#include "shell/anasahne.h"
#include "shell/language_form.h"
#include "shell/main_screen.h"

namespace shell {

int levelScene(double levels) {
  // Level 3 gives scene 6; a fraction such as 2.5, or a NaN, gives 0. The range is tested before
  // the cast, which is undefined for a value that does not fit an int.
  if (levels >= 1 && levels <= 8 && levels == std::floor(levels)) return int(levels) + 3;
  return 0;
}

int sceneForLevels(double levels) {
  // 0 and 9 need their own cases, because `levelScene` answers 0 for both.
  if (levels == 0) return 15;
  if (levels == 9) return 4;
  return levelScene(levels);
}

void AnaMenu::connect() {
  struct Wire {
    const char* button;
    void (AnaMenu::*handler)();
  };
  static constexpr Wire kWires[] = {
      {"yenioyun", &AnaMenu::lstb2},  {"startnew", &AnaMenu::sn},   {"kdevam", &AnaMenu::kd},
      {"kcontinue", &AnaMenu::kdc},   {"kulgir", &AnaMenu::gir2},   {"enterbtn", &AnaMenu::ent},
      {"skorbtn", &AnaMenu::sk2},     {"scorebtn", &AnaMenu::sc2},  {"hak", &AnaMenu::hak2},
      {"about", &AnaMenu::ab2},       {"kayoyun", &AnaMenu::extkk}, {"savedgames", &AnaMenu::extkks},
      {"exitbtn", &AnaMenu::exlstb2}, {"exitbtnen", &AnaMenu::ex2}, {"otkapa", &AnaMenu::otk},
      {"exitnik", &AnaMenu::ext},     {"cik", &AnaMenu::cik},
  };
  for (const Wire& w : kWires) {
    auto b = getChildByName(w.button);
    if (!b) continue;
    // The stage holds the menu while a handler runs, even one that leaves the scene.
    b->on(platform::PointerKind::Down, [this, h = w.handler](const platform::PointerEvent&) { (this->*h)(); });
  }
}

// Continue is offered only where it leads somewhere: a score and a level to
// play. Otherwise new game, so the menu always has a way into the game.
void AnaMenu::newOrContinue(bool english) {
  // With `levels` 9 there is no level scene, so even a score of 500 leaves new game showing, and
  // `newGame` then replays level 1.
  bool cont = root_.puan != 0 && levelScene(root_.levels) != 0;
  platform::setVisible(*this, "yenioyun", !english && !cont);
  platform::setVisible(*this, "kdevam", !english && cont);
  platform::setVisible(*this, "startnew", english && !cont);
  platform::setVisible(*this, "kcontinue", english && cont);
}

void AnaMenu::yenile() {
  // `dilbelirle` sets these two buttons again from the badge, so when it runs after this, as on
  // opening the menu, its answer stands.
  if (root_.durum == "unic_var" && root_.levels > 1 && root_.puan > 0) {
    platform::setVisible(*this, "kulgir", false);
    platform::setVisible(*this, "enterbtn", false);
  }
  newOrContinue(root_.english());
}

void AnaMenu::dilbelirle(bool english, bool badge_shown) {
  newOrContinue(english);
  static constexpr std::pair<const char*, const char*> kTwins[] = {
      {"skorbtn", "scorebtn"},   {"hak", "about"},           {"exitbtn", "exitbtnen"},
      {"kayoyun", "savedgames"}, {"baslik_tr", "baslik_en"},
  };
  for (auto [tr, en] : kTwins) {
    platform::setVisible(*this, tr, !english);
    platform::setVisible(*this, en, english);
  }
  platform::setVisible(*this, "kulgir", !english && !badge_shown);
  platform::setVisible(*this, "enterbtn", english && !badge_shown);
  platform::setVisible(*this, "otkapa", false);
  platform::setVisible(*this, "exitnik", false);
}

// ---- handlers ----

void AnaMenu::lstb2() { newGame(); }
void AnaMenu::sn() { newGame(); }
void AnaMenu::kd() { continueGame(); }
void AnaMenu::kdc() { continueGame(); }
void AnaMenu::gir2() { openLogIn(); }
void AnaMenu::ent() { openLogIn(); }
void AnaMenu::sk2() { root_.gotoScene(16); }
void AnaMenu::sc2() { root_.gotoScene(16); }
void AnaMenu::hak2() {
  root_.hideBanner();
  root_.gotoScene(12);
}
void AnaMenu::ab2() { hak2(); }
void AnaMenu::extkk() {
  root_.hideBanner();
  // A relative step from the main screen, so the saved games must stay the scene right after it.
  root_.nextScene();
}
void AnaMenu::extkks() { extkk(); }
void AnaMenu::exlstb2() { quitGame(); }
void AnaMenu::ex2() { quitGame(); }
void AnaMenu::otk() { logOut(); }
void AnaMenu::ext() { logOut(); }

void AnaMenu::cik() {
  if (auto t = root_.child("akanboard")) t->visible = true;
  visible = false;
}

void AnaMenu::newGame() {
  root_.startno = 0;
  root_.hideBanner();
  root_.mapten = 0;
  // A finished game starts again at level 1 as a replay; progress stays.
  if (root_.levels == 9) root_.mapten = 1;
  // `levels` is not reset here: at 3 with no score, new game opens scene 6.
  if (int s = sceneForLevels(root_.levels)) root_.gotoScene(s);
}

void AnaMenu::continueGame() {
  root_.mapten = 0;
  root_.hideBanner();
  if (int s = levelScene(root_.levels)) root_.gotoScene(s);
}

void AnaMenu::openLogIn() {
  root_.hideBanner();
  // `kayittamam` goes on to a play scene only when this is 0, so 1 keeps the player here after
  // logging in.
  root_.startno = 1;
  auto form = root_.child("unickayit");
  if (!form) return;
  // Renewed before the form shows, so it does not open in the old language. A form that is no
  // LanguageForm gives null and opens as it is.
  if (auto* f = dynamic_cast<LanguageForm*>(form.get())) f->dildeg();
  form->visible = true;
}

// The platform announces the exit as an event a listener may cancel; the
// game itself cancels nothing.
void AnaMenu::quitGame() {
  Services& s = root_.services();
  // Without a quit service nothing can cancel, and the program ends directly.
  if (s.quit && !s.quit->request_quit()) return;
  if (s.end_program) s.end_program();
}

void AnaMenu::logOut() {
  cikista(root_);
  // The qualifier is needed: a bare `dilbelirle` would find the member that takes two bools.
  shell::dilbelirle(root_);
}

void register_main_menu(platform::Library& library, Anasahne& root) {
  library.register_class(AnaMenu::kClass, [&root] { return std::make_shared<AnaMenu>(root); });
}

}  // namespace shell
