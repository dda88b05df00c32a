// The level map `mapmc` (class `map_56`) of the main screen, for replaying
// levels once the game is finished. While root `mapac` is 1 every entry to
// the main screen shows it in place of the menu and the ticker.
//
// Eight level fields, each with a curtain `perde1` … `perde8` (frame 1 closed,
// frame 2 open), a lock `k1` … `k7` on levels 2 to 8, a play arrow `ok1` …
// `ok8` that acts only for an open level, and a number button `bir` … `sekiz`
// that shows the level's preview screen `screen1` … `screen8` whether the
// level is open or not. The score `skor` and lives `kalancan` with their
// captions `skorad` and `canad`; the exit `cik` brings back the ordinary main
// screen. A child named …_tr shows in Turkish and one named …_en in English.
//
// The map is made anew on every entry to the main screen; it is laid out only
// when the main screen shows it, since a layout sets `mapten` to 1 and hides
// the user badge.
#pragma once

#include "platform/clip.h"
#include "shell/anasahne.h"

namespace platform {
class Library;
}

namespace shell {

class LevelMap : public platform::MovieClip, public Scripted {
 public:
  static constexpr const char* kClass = "map_56";
  static constexpr int kLevels = 8;
  explicit LevelMap(Anasahne& root) : root_(root) {}

  // Hides the text panel and wires the exit and the number buttons.
  void setup() override;

  // Shown by the main screen's entry: every level open for the test
  // nickname, else by `levels`.
  void show();
  void yerlestir();     // lays the map out by root `levels`
  void yerlestirold();  // lays the map out with every level open
  // Lives 4, replay mode, score 0.
  void sifirla();

  // Exit: `mapac` 0 and the ordinary main screen.
  void bic();
  // Number buttons: the preview screen of level 1 … 8.
  void b1();
  void b2();
  void b3();
  void b4();
  void b5();
  void b6();
  void b7();
  void b8();

  // The action of an open level's arrow: a replay of level n.
  void ok(int n);

 private:
  Anasahne& root_;
  // Levels 1 … open are open, the others closed.
  void layout(int open);
  void preview(int n);
};

// A preview screen `screen1` … `screen8`; its `cik` hides it.
class LevelPreview : public platform::Sprite {
 public:
  void connect();
  void kd();
};

// The text panel `metinmap` (class `metinmap_73`) with its text `txtmap`;
// nothing in the game shows it, its `cik` hides it.
class MetinMap : public platform::Sprite {
 public:
  static constexpr const char* kClass = "metinmap_73";
  void connect();
  void bic();
};

// How many levels the map opens for root `levels`: 1 for 1 or less, n for
// 2 to 7, all eight for 8 or more.
int openLevels(double levels);

// Registers the map's classes and fills the root's `mapLayout` hook.
void install_level_map(platform::Library& library, Anasahne& root);

}  // namespace shell
