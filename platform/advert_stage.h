// The advert stand-in drawn over the stage: a full-screen house advert named
// `advert` (its close button `advert.close` comes after the count), a banner
// strip `adbanner`, and the consent form `consentform` with its button
// `consentform.agree`. Each is the stage's topmost child while it shows.
#pragma once

#include "platform/adverts.h"
#include "platform/display.h"

namespace platform {

class Stage;

class StageAdDrawing : public AdDrawing {
 public:
  // Attaches itself to the service; the stage and the service outlive it.
  StageAdDrawing(Stage& stage, AdService& service);
  ~StageAdDrawing() override;
  StageAdDrawing(const StageAdDrawing&) = delete;
  StageAdDrawing& operator=(const StageAdDrawing&) = delete;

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
  DisplayPtr advert_, banner_, form_;
};

}  // namespace platform
