/*
 * Runs the first page of a log-in panel, where a player picks logging in or a new account. Each
 * set-up of that page starts a fresh server check, whose first report arms the buttons. choose
 * then stores the pick in root deger and, if the server is reachable, moves to the form page,
 * which reads it there.
 */
#include "account/kayitmc.h"
#include "shell/anasahne.h"

namespace account {

void McKayit::setup() {
  auto& root = root_;
  if (root.scene() == kSavedGamesScene) {
    // The saved-games scene opens it, not the menu's log-in button: a
    // log-in goes on to the level reached.
    visible = true;
    root.startno = 0;
  }
  LoginPanel::setup();
}

void McKayit::page1() {
  onPress(*this, "cik", [this] { close(); });
  showPair(root_, *this, "kulgir", "userenter");
  showPair(root_, *this, "yenikul", "crnewuser");
  onPress(*this, "kulgir", [this] { choose(Mode::LogIn); });
  onPress(*this, "userenter", [this] { choose(Mode::LogIn); });
  onPress(*this, "yenikul", [this] { choose(Mode::NewUser); });
  onPress(*this, "crnewuser", [this] { choose(Mode::NewUser); });
  bannerLetsTapsThrough(*this);
  // Presses are ignored until the check restarted below has reported once, so no connection
  // message appears before an answer is known.
  armed_ = false;
  auto weak = weakSelf(this);
  monitor.restart([weak](bool) {
    if (auto p = alive(weak)) p->armed_ = true;
  });
}

void McKayit::choose(Mode mode) {
  if (!armed_) return;
  root_.deger = double(int(mode));
  if (monitor.last() == true) {
    monitor.stop();
    gotoAndStop(kFormPage);
  } else {
    sayOnRoot(root_, Message::NoConnection);
  }
}

void McKayit::sendLogin(const std::string& nickname, const std::string& sifre, const std::string& unicid,
                        server::Done done) {
  root_.exchange().loginWithDevice(nickname, sifre, unicid, std::move(done));
}

void McKayit::close() {
  root_.bannershow();
  LoginPanel::close();
}

}  // namespace account
