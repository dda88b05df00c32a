// Holds class KayitEkrani2.
// `unickayit` (class `kayitekrani2_46`): the main screen's account panel. A
// player without an account registers this device under a nickname; the root's
// `kayittamam` then welcomes them and shows the badge.
//
// One page. Its monitor starts when the page is set up; the first report arms
// the save buttons, later ones only say whether the server counts as
// reachable. A press sends while it does, and the monitor is stopped then.
#pragma once

#include "account/account_form.h"
#include "platform/clip.h"
#include "shell/language_form.h"
#include "shell/scripted.h"

namespace account {

class KayitEkrani2 : public platform::Sprite, public shell::Scripted, public shell::LanguageForm {
 public:
  static constexpr const char* kClass = "kayitekrani2_46";
  explicit KayitEkrani2(shell::Anasahne& root) : monitor(root), root_(root) {}

  void setup() override;
  // The label and the save button of the current language; the menu calls it
  // each time it opens the panel.
  void dildeg() override;

  bool armed() const { return armed_; }
  ReachCheck monitor;

 protected:
  shell::Anasahne& root_;
  void onDispose() override { monitor.stop(); }

 private:
  void kg() { save(); }   // kaydet_btn
  void kg2() { save(); }  // save_btn
  void ou();              // cik
  void save();
  void gonder(const std::string& nickname);

  std::string unicid_;
  bool armed_ = false;
};

}  // namespace account
