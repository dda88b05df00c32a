// Holds class KayitEkrani.
// `kayitekrani_146`: the level-1 tally's nickname form. It registers this
// device under a nickname together with the level-1 result, then re-reads
// the account by nickname and device.
#pragma once

#include "account/registration_panel.h"

namespace account {

class KayitEkrani : public RegistrationPanel {
 public:
  static constexpr const char* kClass = "kayitekrani_146";
  explicit KayitEkrani(shell::Anasahne& root) : RegistrationPanel(root) {}

 protected:
  void formPage() override;

 private:
  void kg() { save(); }           // kaydet_btn
  void kg2() { save(); }          // save_btn
  void ou() { visible = false; }  // cik: the tally's offer stays
  void save();
  void gonder(const std::string& nickname);

  // Taken from the root when the form page shows.
  std::string unicid_;
  double puan_ = 0, levels_ = 0, can_ = 0;
};

}  // namespace account
