/*
 * Registers the device with a nickname and the level result, and prepares a re-read of the
 * account. formPage copies the score, level and can from the root, and gonder sends those copies,
 * so later changes on the root do not reach the request. An empty nickname stops in save.
 */
#include "account/nickname_form.h"
#include "shell/anasahne.h"

namespace account {

void KayitEkrani::formPage() {
  onPress(*this, "cik", [this] { ou(); });
  label(root_, *this, "metin", labels::metin);
  showPair(root_, *this, "kaydet_btn", "save_btn");
  onPress(*this, "kaydet_btn", [this] { kg(); });
  onPress(*this, "save_btn", [this] { kg2(); });
  styleInput(*this, "kulad_txt");
  auto& root = root_;
  unicid_ = root.unicid;
  puan_ = root.puan;
  levels_ = root.levels;
  can_ = root.can;
  listenEnter(root_, *this, [this] { return onFormPage(); }, {"kaydet_btn", "save_btn"});
}

void KayitEkrani::save() {
  std::string nickname = fieldText(*this, "kulad_txt");
  if (empty(nickname)) {
    say(root_, *this, Message::EmptyForm);
    return;
  }
  gonder(nickname);
}

void KayitEkrani::gonder(const std::string& nickname) {
  auto& ex = root_.exchange();
  std::string unicid = unicid_;
  // Holds copies and a weak root, not the form, so the re-read does not depend on the panel still
  // being there.
  auto cagir = [weak_root = root_.weak(), nickname, unicid] {
    auto held = weak_root.lock();
    if (!held) return;
    held->exchange().reread(nickname, unicid, [weak_root](server::Code code, const server::Answer& a) {
      if (auto root = weak_root.lock()) root->islemtamam2(int(code), a);
    });
  };
  ex.registerDeviceWithResult(nickname, unicid_, puan_, can_, levels_, answer(nickname, cagir, false));
}

}  // namespace account
