// The scoreboards: the score ticker of the main screen, the scoreboard scene
// (16) and the full score list in a web view (17).
//
// The ticker board `akanboard` scrolls its list `akanmc` by its own drawn
// animation; the board shows only the rows inside its window (the hitbox
// `pencere` of its symbol) and fades them at the window's edges, since the
// stage has no masks. Scene 16 holds the list `scoreboard` and the buttons
// `ev` (home, `evv`) and `tumliste` (full list, `tvv`); scene 17 the web view's
// clip `browser` and the home button `ev2` (`evv27`).
#pragma once

#include <memory>
#include <string>

#include "platform/clip.h"
#include "platform/geometry.h"
#include "shell/anasahne.h"

namespace platform {
class Library;
class WebView;
}  // namespace platform

namespace shell {

class AkanBoard : public platform::MovieClip, public Scripted {
 public:
  static constexpr const char* kClass = "akanboard_48";
  void setup() override;
  // Shows the rows of `akanmc` that stand in the window, faded at its edges.
  void clipRows();
};

// The full score list: on its first frame a web view over the stage showing
// the server's page; `webview` holds it until `evv27` drops it.
class Browser : public platform::MovieClip, public Scripted {
 public:
  static constexpr const char* kClass = "browser_326";
  static constexpr platform::Rect kViewPort{220, 90, 450, 400, true};

  explicit Browser(Anasahne& root);
  ~Browser() override;
  void setup() override;
  // Clears the view port, disposes the web view and drops it.
  void closeWebview();
  void onDispose() override;

  std::unique_ptr<platform::WebView> webview;

 private:
  Anasahne& root_;
};

// A button whose caption follows `dil` when its scene shows it.
class DilButton : public platform::Sprite, public Scripted {
 public:
  DilButton(Anasahne& root, std::string trk, std::string eng)
      : root_(root), trk_(std::move(trk)), eng_(std::move(eng)) {}
  void setup() override;

 private:
  Anasahne& root_;
  std::string trk_, eng_;
};

// Root handlers of the scoreboard scenes.
void evv(Anasahne& root);    // `ev`: the main screen
void tvv(Anasahne& root);    // `tumliste`: the next scene, the full list
void evv27(Anasahne& root);  // `ev2`: closes the web view, the interstitial when loaded, the main screen

// Registers the scoreboards' classes and fills the root's ticker and scene 16
// and 17 hooks.
void install_scoreboard(platform::Library& library, Anasahne& root);

}  // namespace shell
