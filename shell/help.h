// Holds class SayfaMc.
// The help pages (scene 12): six pages per language, `sayfa1mc` (Turkish) and
// `sayfa2mc` (English), turned with `oksag` (next) and `oksol` (previous),
// zoomed with `buyut` and `kucult`, and left with `evlevel5` (home).
//
// Root `sayfa` is the page shown (1 on entry). Zoomed, a page is 1200 x 800
// and can be dragged with its top-left corner inside root `dikdortgen`
// (-550..0, -320..0); every turn, zoom out and home unzoom it first, and the
// drag handlers go with the scene. Next past page 6 plays the story with
// `mapten` 5, so that the story ends on the saved-games scene.
#pragma once

#include "platform/clip.h"
#include "platform/geometry.h"
#include "shell/anasahne.h"

namespace platform {
class Library;
}

namespace shell {

inline constexpr int kHelpPages = 6;
inline constexpr double kPageW = 800, kPageH = 480;
inline constexpr double kZoomedW = 1200, kZoomedH = 800;
inline const platform::Rect kZoomedDragBounds = platform::Rect::of(-550, -320, 550, 320);

// A page set: one frame per page, resting on the page shown.
class SayfaMc : public platform::MovieClip, public Scripted {
 public:
  explicit SayfaMc(Anasahne& root) : root_(root) {}
  void setup() override;
  void onDispose() override;

 private:
  Anasahne& root_;
};

// Scene 12's own entry steps: `turnlang`, page 1, the drag bounds, the buttons.
void helpEntry(Anasahne& root);
void turnlang(Anasahne& root);
void ok1(Anasahne& root);   // next
void ok2(Anasahne& root);   // previous
void b1(Anasahne& root);    // zoom in
void k1(Anasahne& root);    // zoom out
void kdl5(Anasahne& root);  // home
void unzoom(Anasahne& root);

void register_help(platform::Library& library, Anasahne& root);

}  // namespace shell
