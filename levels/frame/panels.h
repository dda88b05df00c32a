// The shared level panels: HUD `pano_119`, start `start_122`, continue
// `oyunadon_133`, game over `gemeover_125`, advert offer `odullubildir_147`,
// end panels `levelbitis2_131` and the exit confirmation `cikismc_152`.
//
// Each panel only picks its language when it is set up: frame 1 and the
// Turkish members for "trk", frame 2 and the English members for "eng" (the
// one-frame panels carry both on one picture). The level frame wires the
// buttons; only the exit confirmation handles its own, and owns an
// interstitial advert of its own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/adverts.h"
#include "platform/clip.h"
#include "shell/scripted.h"

namespace platform {
class Library;
}

namespace levels {

// What tells one language panel from another.
struct PanelKind {
  const char* class_name;
  int frames;
  std::vector<const char*> turkish;  // members shown for "trk"
  std::vector<const char*> english;  // members shown for "eng"
};

const PanelKind& panel_kind(const char* class_name);  // one of the seven classes

class LanguagePanel : public platform::MovieClip, public shell::Scripted {
 public:
  LanguagePanel(shell::Anasahne& root, const PanelKind& kind);
  // Runs with the level's set-up, and again whenever the level sends the
  // panel from its second frame back to its first.
  void setup() override;
  const PanelKind& kind() const { return kind_; }

 protected:
  shell::Anasahne& root_;
  virtual void setupOwn() {}

 private:
  const PanelKind& kind_;
  bool in_setup_ = false;
};

// The exit confirmation `oyundancikmc`.
class CikisPanel : public LanguagePanel {
 public:
  explicit CikisPanel(shell::Anasahne& root);

  std::unique_ptr<platform::FullScreenAd> interstitial;
  // The frame hears the answer no here, to go back to where it was.
  std::function<void()> onNo;

  void eve() { leave(); }
  void ye() { leave(); }
  void hay() { stay(); }
  void nn() { stay(); }
  // Shows the interstitial when it has loaded; else the level is left at once.
  void gosterint();

  void loadedHandler() {}
  void showHandler() {}
  void errorHandler(const platform::AdError& e);
  void failedToShowHandler(const platform::AdError& e);
  void dismissedHandler();

 protected:
  void setupOwn() override;

 private:
  void leave();
  void stay();
  void toMainScreen();       // at once
  void toMainScreenLater();  // after the advert event that asked for it has ended
  bool answered_ = false;    // yes was pressed: the way out is under way
};

void register_panels(platform::Library& library, shell::Anasahne& root);

}  // namespace levels
