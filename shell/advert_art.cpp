/*
 * Fills a platform::AdArt with functions that create the advert symbols on demand. Each goes
 * through in_language(), which creates the piece and sets its language frames, and the close
 * button and banner are then placed or scaled. The functions hold the root weakly, so the art does
 * not keep it alive.
 */
#include "shell/advert_art.h"

#include "platform/clip.h"
#include "platform/library.h"
#include "shell/anasahne.h"

namespace shell {
namespace {

constexpr double kBannerWidth = 800, kBannerHeight = 50;  // the strip as drawn

// Every two-frame clip in the piece shows the language's frame.
void show_language(platform::DisplayObject& o, int frame) {
  // Clips with any other frame count are left alone, so real animations keep playing.
  if (auto* c = dynamic_cast<platform::MovieClip*>(&o); c && c->totalFrames() == 2) c->gotoAndStop(frame);
  // Goes on below clips of every kind, since a language clip may sit deep inside the piece.
  for (const auto& child : o.children()) show_language(*child, frame);
}

platform::DisplayPtr in_language(const std::weak_ptr<Anasahne>& root, const platform::Library& library,
                                 const char* class_name) {
  platform::DisplayPtr piece = library.create(class_name);
  auto held = root.lock();
  bool english = held && held->english();
  show_language(*piece, english ? 2 : 1);
  return piece;
}

}  // namespace

platform::AdArt advert_art(std::weak_ptr<Anasahne> root, const platform::Library& library) {
  const platform::Library* lib = &library;
  platform::AdArt art;
  art.advert = [root, lib](platform::FullScreenKind kind) {
    return in_language(root, *lib, kind == platform::FullScreenKind::rewarded ? "odulreklam_605" : "reklam_600");
  };
  art.close = [root, lib] {
    platform::DisplayPtr close = in_language(root, *lib, "reklamkapat_601");
    close->x = 654;
    close->y = 16;
    return close;
  };
  art.banner = [root, lib](int width, int height) {
    platform::DisplayPtr strip = in_language(root, *lib, "reklamserit_602");
    // The constants are doubles, so the division keeps its fraction: 400 by 50 gives scales of 0.5
    // and 1.
    strip->scaleX = width / kBannerWidth;
    strip->scaleY = height / kBannerHeight;
    return strip;
  };
  art.consent_form = [root, lib] { return in_language(root, *lib, "izinformu_603"); };
  return art;
}

}  // namespace shell
