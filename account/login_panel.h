// What the two log-in panels `kayitmc` and `kayitmc2` share: two pages
// (frames), page 1 with a reachability check and page 2, the form, in the mode
// of root `deger` (1 log in, 2 new user). A log-in restores the account's
// score, lives and level; a new user starts from nothing. After a success the
// fields are emptied, the panel hides and the root's `kayittamam` follows.
#pragma once

#include "account/account_form.h"
#include "platform/clip.h"
#include "server/exchange.h"
#include "shell/scripted.h"

namespace account {

class LoginPanel : public platform::MovieClip, public shell::Scripted {
 public:
  static constexpr int kChoicePage = 1;
  static constexpr int kFormPage = 2;
  enum class Mode { LogIn = 1, NewUser = 2 };

  explicit LoginPanel(shell::Anasahne& root);
  void setup() override { page1(); }
  // The root stops it when a level or another screen is entered.
  void stopMonitor() { monitor.stop(); }
  bool onFormPage() const { return currentFrame() == kFormPage; }
  Mode mode() const { return mode_; }

  // Made anew (restarted) each time page 1 is set up.
  ReachCheck monitor;

 protected:
  shell::Anasahne& root_;
  virtual void page1() = 0;
  // The log-in request of this panel.
  virtual void sendLogin(const std::string& nickname, const std::string& sifre, const std::string& unicid,
                         server::Done done) = 0;
  // Whether a refused log-in is told on the root's banner (else the panel's).
  virtual bool refusalOnRoot() const = 0;
  virtual bool offersNewUser() const = 0;
  // cik and cik2.
  virtual void close();
  void onDispose() override;

 private:
  void page2();
  void login();    // giris (kgeen), nenter (kgegi), Enter in log-in mode
  void newUser();  // kaydet (kge), savebtn (kg2e), Enter in new-user mode
  // What a success leaves on the panel.
  static void done(const std::shared_ptr<LoginPanel>& panel);

  std::string unicid_;
  Mode mode_ = Mode::LogIn;
};

}  // namespace account
