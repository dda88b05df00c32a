/*
 * Registers the device under a typed nickname from the main screen's panel. setup wires the page
 * and starts a server check whose first report, good or bad, arms saving; save then sends only if
 * the latest report was good. A success resets the root's account and hides the panel, while a
 * failure shows a refusal on it.
 */
#include "account/menu_panel.h"

#include "server/exchange.h"
#include "shell/anasahne.h"

namespace account {

void KayitEkrani2::setup() {
  unicid_ = root_.unicid;
  onPress(*this, "cik", [this] { ou(); });
  dildeg();
  onPress(*this, "kaydet_btn", [this] { kg(); });
  onPress(*this, "save_btn", [this] { kg2(); });
  styleInput(*this, "kulad_txt");
  bannerLetsTapsThrough(*this);
  listenEnter(root_, *this, [] { return true; }, {"kaydet_btn", "save_btn"});
  auto weak = weakSelf(this);
  monitor.start([weak](bool) {
    if (auto p = alive(weak)) p->armed_ = true;
  });
}

// Changes only the caption and which button shows, so it can run again for another language
// without wiring the handlers a second time.
void KayitEkrani2::dildeg() {
  label(root_, *this, "metin", labels::metin);
  showPair(root_, *this, "kaydet_btn", "save_btn");
}

void KayitEkrani2::ou() { closeForm(root_, *this); }

void KayitEkrani2::save() {
  if (!armed_) return;
  root_.deger = 1;
  std::string nickname = fieldText(*this, "kulad_txt");
  if (empty(nickname)) {
    say(root_, *this, Message::EmptyForm);
  } else if (monitor.last() == true) {
    gonder(nickname);
    // Stopping keeps the last report, so after a refusal another press still finds it true and
    // sends again without a new check.
    monitor.stop();
  } else {
    sayOnRoot(root_, Message::NoConnection);
  }
}

void KayitEkrani2::gonder(const std::string& nickname) {
  auto weak = weakSelf(this);
  root_.exchange().registerDevice(nickname, unicid_,
                                  [weak, weak_root = root_.weak(), nickname](server::Code code, const server::Answer&) {
                                    auto held = weak_root.lock();
                                    if (!held) return;  // the game has gone
                                    auto& root = *held;
                                    auto panel = alive(weak);  // null once the main screen has gone
                                    if (code == server::Code::Success) {
                                      freshAccount(root, nickname);
                                      if (panel) panel->visible = false;
                                      root.kayittamam();
                                    } else if (panel && code == server::Code::Failure) {
                                      say(root, *panel, Message::RegistrationRefused);
                                    }
                                  });
}

}  // namespace account
