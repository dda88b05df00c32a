#include "account/menu_panel.h"

#include "server/exchange.h"

namespace account {

void KayitEkrani2::setup() {
  unicid_ = shell::anasahne().unicid;
  onPress(*this, "cik", [this] { ou(); });
  dildeg();
  onPress(*this, "kaydet_btn", [this] { kg(); });
  onPress(*this, "save_btn", [this] { kg2(); });
  styleInput(*this, "kulad_txt");
  bannerLetsTapsThrough(*this);
  listenEnter(*this, [] { return true; }, {"kaydet_btn", "save_btn"});
  auto weak = weakSelf(this);
  monitor.start([weak](bool) {
    if (auto p = alive(weak)) p->armed_ = true;
  });
}

void KayitEkrani2::dildeg() {
  label(*this, "metin", labels::metin);
  showPair(*this, "kaydet_btn", "save_btn");
}

void KayitEkrani2::ou() { closeForm(*this); }

void KayitEkrani2::save() {
  if (!armed_) return;
  shell::anasahne().deger = 1;
  std::string nickname = fieldText(*this, "kulad_txt");
  if (empty(nickname)) {
    say(*this, Message::EmptyForm);
  } else if (monitor.last() == true) {
    gonder(nickname);
    monitor.stop();
  } else {
    sayOnRoot(Message::NoConnection);
  }
}

void KayitEkrani2::gonder(const std::string& nickname) {
  auto weak = weakSelf(this);
  shell::anasahne().exchange().registerDevice(
      nickname, unicid_, [weak, nickname](server::Code code, const server::Answer&) {
        auto panel = alive(weak);  // null once the main screen has gone
        if (code == server::Code::Success) {
          if (!shell::has_anasahne()) return;
          freshAccount(nickname);
          if (panel) panel->visible = false;
          shell::anasahne().kayittamam();
        } else if (panel && code == server::Code::Failure) {
          say(*panel, Message::RegistrationRefused);
        }
      });
}

}  // namespace account
