// Holds class AnaMenu.
// The menu panel `anamenu` (class `anamenu_10`) of the main screen: a close
// button `cik` and the Turkish and English twin of every button (new game,
// continue, log in, scores, help, saved games, quit, log out). Only the
// current language's twin is visible; each twin has its own handler, and the
// two of a pair do the same. Every button reacts to a pointer-down.
#pragma once

#include "platform/clip.h"

namespace platform {
class Library;
}

namespace shell {

class Anasahne;

class AnaMenu : public platform::Sprite {
 public:
  static constexpr const char* kClass = "anamenu_10";
  explicit AnaMenu(Anasahne& root) : root_(root) {}

  // Wires every button to its handler; the main screen's entry does it each time.
  void connect();
  // New game or continue for the language; hides log-in for a player who
  // already has progress on an account.
  void yenile();
  // The menu's share of the root's `dilbelirle`.
  void dilbelirle(bool english, bool badge_shown);

  // Handlers, Turkish then English twin.
  void lstb2();  // new game
  void sn();
  void kd();  // continue
  void kdc();
  void gir2();  // log in
  void ent();
  void sk2();  // scores
  void sc2();
  void hak2();  // help
  void ab2();
  void extkk();  // saved games
  void extkks();
  void exlstb2();  // quit
  void ex2();
  void otk();  // log out
  void ext();
  void cik();  // close the menu

 private:
  Anasahne& root_;
  void newOrContinue(bool english);
  void newGame();
  void continueGame();
  void openLogIn();
  void quitGame();
  void logOut();
};

// Where play goes on for `levels`: 0 the story (15), 9 level 1 again (4),
// 1 to 8 that level's scene; 0 for any other value.
int sceneForLevels(double levels);
// The level scene of `levels` 1 to 8, or 0.
int levelScene(double levels);

void register_main_menu(platform::Library& library, Anasahne& root);

}  // namespace shell
