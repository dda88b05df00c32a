/*
 * Registers a nickname with a password, typed twice, together with the level result. save checks
 * the three fields and passes nickname and password to gonder, which sends them and gives answer a
 * callback that re-reads the account by nickname. The score, can and levels are read from the root
 * at sending, not when the page is shown.
 */
#include "account/password_form.h"
#include "shell/anasahne.h"

namespace account {

void Level1KayitMc::formPage() {
  onPress(*this, "cik2", [this] { ou2(); });
  label(root_, *this, "kuladgir", labels::kuladgir);
  label(root_, *this, "password", labels::password);
  label(root_, *this, "nickname", labels::newNickname);
  label(root_, *this, "cpassword", labels::cpassword);
  platform::setVisible(*this, "cpassword", true);
  platform::setVisible(*this, "csifre_txt", true);
  hideAll(*this, {"giris", "nenter"});
  showPair(root_, *this, "kaydet", "savebtn");
  onPress(*this, "kaydet", [this] { kge(); });
  onPress(*this, "savebtn", [this] { kg2e(); });
  styleInput(*this, "kulad_txt");
  styleInput(*this, "sifre_txt", true);
  styleInput(*this, "csifre_txt", true);
  // reportKeyDown2: Enter acts as the save button of the language.
  listenEnter(root_, *this, [this] { return onFormPage(); }, {"kaydet", "savebtn"});
}

void Level1KayitMc::save() {
  std::string nickname = fieldText(*this, "kulad_txt");
  std::string sifre = fieldText(*this, "sifre_txt");
  std::string again = fieldText(*this, "csifre_txt");
  // Has to come before the comparison, because two empty passwords are equal and would pass it.
  // The match itself is exact, so Abc and abc differ.
  if (empty(nickname) || empty(sifre) || empty(again)) {
    say(root_, *this, Message::EmptyForm);
  } else if (sifre != again) {
    say(root_, *this, Message::PasswordsDiffer);
  } else {
    gonder(nickname, sifre);
  }
}

void Level1KayitMc::gonder(const std::string& nickname, const std::string& sifre) {
  auto& root = root_;
  // The re-read by nickname keeps the typed nickname on the root.
  auto cagir = [weak_root = root_.weak(), nickname] {
    auto held = weak_root.lock();
    if (!held) return;
    held->exchange().rereadPassword(nickname, [weak_root, nickname](server::Code code, const server::Answer& a) {
      auto r = weak_root.lock();
      if (!r) return;
      // Called whatever the code is; the nickname is written after it and only on success, so the
      // typed one stands at the end.
      r->islemtamam2(int(code), a);
      if (code == server::Code::Success) r->kulad = nickname;
    });
  };
  root.exchange().registerPasswordWithResult(nickname, sifre, root.puan, root.can, root.levels,
                                             answer(nickname, cagir, true));
}

}  // namespace account
