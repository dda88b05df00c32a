#include "account/password_form.h"

namespace account {

void Level1KayitMc::formPage() {
  onPress(*this, "cik2", [this] { ou2(); });
  label(*this, "kuladgir", labels::kuladgir);
  label(*this, "password", labels::password);
  label(*this, "nickname", labels::newNickname);
  label(*this, "cpassword", labels::cpassword);
  platform::setVisible(*this, "cpassword", true);
  platform::setVisible(*this, "csifre_txt", true);
  hideAll(*this, {"giris", "nenter"});
  showPair(*this, "kaydet", "savebtn");
  onPress(*this, "kaydet", [this] { kge(); });
  onPress(*this, "savebtn", [this] { kg2e(); });
  styleInput(*this, "kulad_txt");
  styleInput(*this, "sifre_txt", true);
  styleInput(*this, "csifre_txt", true);
  // reportKeyDown2: Enter acts as the save button of the language.
  listenEnter(*this, [this] { return onFormPage(); }, {"kaydet", "savebtn"});
}

void Level1KayitMc::save() {
  std::string nickname = fieldText(*this, "kulad_txt");
  std::string sifre = fieldText(*this, "sifre_txt");
  std::string again = fieldText(*this, "csifre_txt");
  if (empty(nickname) || empty(sifre) || empty(again)) {
    say(*this, Message::EmptyForm);
  } else if (sifre != again) {
    say(*this, Message::PasswordsDiffer);
  } else {
    gonder(nickname, sifre);
  }
}

void Level1KayitMc::gonder(const std::string& nickname, const std::string& sifre) {
  auto& root = shell::anasahne();
  // The re-read by nickname keeps the typed nickname on the root.
  auto cagir = [nickname] {
    shell::anasahne().exchange().rereadPassword(nickname, [nickname](server::Code code, const server::Answer& a) {
      if (!shell::has_anasahne()) return;
      auto& r = shell::anasahne();
      r.islemtamam2(int(code), a);
      if (code == server::Code::Success) r.kulad = nickname;
    });
  };
  root.exchange().registerPasswordWithResult(nickname, sifre, root.puan, root.can, root.levels,
                                             answer(nickname, cagir, true));
}

}  // namespace account
