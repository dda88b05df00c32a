// Holds class Level1KayitMc.
// `level1kayitmc_145`: the level-1 tally's password form. It registers a
// nickname with a password together with the level-1 result, so the account
// can be entered again from any device, then re-reads it by nickname.
#pragma once

#include "account/registration_panel.h"

namespace account {

class Level1KayitMc : public RegistrationPanel {
 public:
  static constexpr const char* kClass = "level1kayitmc_145";
  explicit Level1KayitMc(shell::Anasahne& root) : RegistrationPanel(root) {}

 protected:
  void formPage() override;

 private:
  void kge() { save(); }           // kaydet
  void kg2e() { save(); }          // savebtn
  void ou2() { visible = false; }  // cik2
  void save();
  void gonder(const std::string& nickname, const std::string& sifre);
};

}  // namespace account
