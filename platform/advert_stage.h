// The advert stand-in drawn over the stage: a full-screen house advert named
// `advert` (its close button `advert.close` comes after the count), a banner
// strip `adbanner`, and the consent form `consentform` with its button
// `consentform.agree`. Each is the stage's topmost child while it shows.
#pragma once

#include <functional>

#include "platform/adverts.h"
#include "platform/display.h"

namespace platform {

class Stage;

// The look of the stand-in, which the game gives: each maker draws its piece
// when it shows (so it may speak the language in force then). A maker left
// empty keeps the plain look. The drawing names the pieces and wires their
// buttons itself.
struct AdArt {
  // The full-screen page, as large as the stage: it catches every tap.
  std::function<DisplayPtr(FullScreenKind kind)> advert;
  // The page's close button, placed where it stands on the page.
  std::function<DisplayPtr()> close;
  // The banner strip, drawn to the given size.
  std::function<DisplayPtr(int width, int height)> banner;
  // The consent form over the stage, with a button child named `agree`.
  std::function<DisplayPtr()> consent_form;
};

class StageAdDrawing : public AdDrawing {
 public:
  // Attaches itself to the service; the stage and the service outlive it.
  StageAdDrawing(Stage& stage, AdService& service);
  ~StageAdDrawing() override;
  StageAdDrawing(const StageAdDrawing&) = delete;
  StageAdDrawing& operator=(const StageAdDrawing&) = delete;

  // From the next piece shown on.
  void set_art(AdArt art);

  void show_advert(FullScreenKind kind) override;
  void show_advert_close() override;
  void hide_advert() override;
  void show_banner(int x, int y, int width, int height) override;
  void hide_banner() override;
  void show_consent_form() override;
  void hide_consent_form() override;

 private:
  void put_on_top(const DisplayPtr& obj);
  void take_off(DisplayPtr& obj);
  void restack();

  Stage& stage_;
  AdService& service_;
  AdArt art_;
  DisplayPtr advert_, banner_, form_;
};

}  // namespace platform
