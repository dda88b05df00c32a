#include "account/nickname_form.h"

namespace account {

void KayitEkrani::formPage() {
  onPress(*this, "cik", [this] { ou(); });
  label(*this, "metin", labels::metin);
  showPair(*this, "kaydet_btn", "save_btn");
  onPress(*this, "kaydet_btn", [this] { kg(); });
  onPress(*this, "save_btn", [this] { kg2(); });
  styleInput(*this, "kulad_txt");
  auto& root = shell::anasahne();
  unicid_ = root.unicid;
  puan_ = root.puan;
  levels_ = root.levels;
  can_ = root.can;
  listenEnter(*this, [this] { return onFormPage(); }, {"kaydet_btn", "save_btn"});
}

void KayitEkrani::save() {
  std::string nickname = fieldText(*this, "kulad_txt");
  if (empty(nickname)) {
    say(*this, Message::EmptyForm);
    return;
  }
  gonder(nickname);
}

void KayitEkrani::gonder(const std::string& nickname) {
  auto& ex = shell::anasahne().exchange();
  std::string unicid = unicid_;
  auto cagir = [nickname, unicid] {
    shell::anasahne().exchange().reread(nickname, unicid, [](server::Code code, const server::Answer& a) {
      if (shell::has_anasahne()) shell::anasahne().islemtamam2(int(code), a);
    });
  };
  ex.registerDeviceWithResult(nickname, unicid_, puan_, can_, levels_, answer(nickname, cagir, false));
}

}  // namespace account
