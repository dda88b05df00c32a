// Holds class McKayit.
// `kayitmc` (class `mckayit_33`): page 1 offers logging in or a new user;
// page 2 is the form of the choice. Shown on the saved-games scene, so that a
// returning player enters the account with nickname and password and goes on
// to the level reached.
#pragma once

#include "account/login_panel.h"

namespace account {

class McKayit : public LoginPanel {
 public:
  static constexpr const char* kClass = "mckayit_33";
  explicit McKayit(shell::Anasahne& root) : LoginPanel(root) {}
  static constexpr int kSavedGamesScene = 3;

  void setup() override;
  bool armed() const { return armed_; }

 protected:
  void page1() override;
  void sendLogin(const std::string& nickname, const std::string& sifre, const std::string& unicid,
                 server::Done done) override;
  bool refusalOnRoot() const override { return true; }
  bool offersNewUser() const override { return true; }
  void close() override;

 private:
  void choose(Mode mode);
  bool armed_ = false;
};

}  // namespace account
