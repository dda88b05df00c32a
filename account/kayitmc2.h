// Holds class McKayit2.
// `kayitmc2` (class `mckayit2_45`): page 1 waits for the server and passes on
// by itself to page 2, a log-in form by nickname and password.
#pragma once

#include "account/login_panel.h"

namespace account {

class McKayit2 : public LoginPanel {
 public:
  static constexpr const char* kClass = "mckayit2_45";
  explicit McKayit2(shell::Anasahne& root) : LoginPanel(root) {}

 protected:
  void page1() override;
  void sendLogin(const std::string& nickname, const std::string& sifre, const std::string& unicid,
                 server::Done done) override;
  bool refusalOnRoot() const override { return false; }
  bool offersNewUser() const override { return false; }

 private:
  void report(bool reachable);
};

}  // namespace account
