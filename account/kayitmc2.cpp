/*
 * Hides the choice buttons and lets the server check move the panel on: it stays on page 1 while
 * the server is unreachable, and a good report opens the log-in form.
 */
#include "account/kayitmc2.h"
#include "shell/anasahne.h"

namespace account {

void McKayit2::page1() {
  onPress(*this, "cik", [this] { close(); });
  hideAll(*this, {"kulgir", "userenter", "yenikul", "crnewuser"});
  bannerLetsTapsThrough(*this);
  auto weak = weakSelf(this);
  monitor.restart([weak](bool reachable) {
    if (auto p = alive(weak)) p->report(reachable);
  });
}

void McKayit2::report(bool reachable) {
  root_.deger = 1;
  if (reachable) {
    // Without the stop, later good reports would call gotoAndStop again while the player types.
    monitor.stop();
    gotoAndStop(kFormPage);
  } else if (shownOnStage(*this)) {
    // A hidden panel keeps quiet; the root's own banner tells of the connection.
    sayOnRoot(root_, Message::NoConnection);
  }
}

void McKayit2::sendLogin(const std::string& nickname, const std::string& sifre, const std::string& unicid,
                         server::Done done) {
  root_.exchange().loginPassword(nickname, sifre, unicid, std::move(done));
}

}  // namespace account
