// Holds class MusicHak.
// The background tune `fonmuzigi` and its buttons.
//
// The tune is off when the game starts. The player switches it on and off with
// `play_btn` / `pause_btn` on the main screen and with the same pair on the
// story's overlay `sesveok`; the story switches it on by itself when the player
// has not. Two root fields tell its state:
//
//   fonseskis  oyunmuzkis
//       1          0       off (boot, a pause, a level start, the story ending toward scene 3)
//       0          1       on, switched on by the player
//       0          0       on, started by the story
//
// While the tune plays the main screen shows the credits panel `musichak` in
// place of the score ticker; `aboutmusic` opens it also while the tune is off.
#pragma once

#include "platform/clip.h"
#include "shell/anasahne.h"

namespace platform {
class Library;
}

namespace shell {

// The tune always plays from its start with 99 loops on root `fonchannel`.
// A play still running is stopped first, so the tune never sounds twice.
inline constexpr int kTuneLoops = 99;
void playTune(Anasahne& root);
void stopTune(Anasahne& root);

// Main screen: the buttons by `oyunmuzkis`, and their handlers.
void fonsess1(Anasahne& root);
void onClickPlay22(Anasahne& root);
void onClickPause21(Anasahne& root);
void abm(Anasahne& root);
// Scene 2's entry: buttons by `oyunmuzkis` and every music handler connected.
void connectMusicButtons(Anasahne& root);

// Story overlay: the music rule of the story, and the overlay's pair.
void fonsess(Anasahne& root);
void onClickPlay2(Anasahne& root);
void onClickPause2(Anasahne& root);
// Scene 15's entry: the tune on unless the player switched it on, overlay wired.
void storyMusic(Anasahne& root);

// The credits panel: three links to the tune's author, the stock-music site
// and the licence, and a close button.
class MusicHak : public platform::Sprite, public Scripted {
 public:
  static constexpr const char* kClass = "musichak_29";
  explicit MusicHak(Anasahne& root) : root_(root) {}
  void setup() override;
  // The panel's texts for the current language.
  void showLanguage();

 private:
  Anasahne& root_;
};

// Registers the music, help-page and story classes and fills the root's hooks.
void install_music(platform::Library& library, Anasahne& root);

}  // namespace shell
