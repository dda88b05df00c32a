/*
 * Drives the form page shared by the log-in panels, from its set-up through the request to the
 * server's answer. The constructor ties page1 and page2 to their frames; page2 takes the mode from
 * root deger, and login or newUser sends the fields. The answer handlers hold root and panel
 * weakly and copy the nickname, since either object may be gone by then. On success they write the
 * account to the root, clear and hide the panel, and call kayittamam last.
 */
#include "account/login_panel.h"
#include "shell/anasahne.h"

#include <cmath>

namespace account {
namespace {
// A number of the answer; a missing or broken one keeps what the root had.
double answered(const server::Answer& a, const char* field, double keep) {
  // For example, with 40 on the root, an answer whose puan reads as NaN leaves the score at 40.
  double v = server::number(a, field);
  return std::isnan(v) ? keep : v;
}
}  // namespace

LoginPanel::LoginPanel(shell::Anasahne& root) : monitor(root), root_(root) {
  addFrameScript(kChoicePage, [this] { page1(); });
  addFrameScript(kFormPage, [this] { page2(); });
}

void LoginPanel::onDispose() {
  monitor.stop();
  MovieClip::onDispose();
}

void LoginPanel::close() { closeForm(root_, *this); }

void LoginPanel::page2() {
  auto& root = root_;
  unicid_ = root.unicid;
  // A deger of 2 counts only where new users are offered; a panel without them shows the log-in
  // form whatever the root holds.
  mode_ = offersNewUser() && root.deger == 2 ? Mode::NewUser : Mode::LogIn;
  bannerLetsTapsThrough(*this);
  onPress(*this, "cik2", [this] {
    close();
    gotoAndStop(kChoicePage);
  });
  onPress(*this, "geribtn", [this] { gotoAndStop(kChoicePage); });
  label(root_, *this, "kuladgir", labels::kuladgir);
  label(root_, *this, "password", labels::password);
  styleInput(*this, "kulad_txt");
  styleInput(*this, "sifre_txt", true);
  styleInput(*this, "csifre_txt", true);
  if (mode_ == Mode::LogIn) {
    label(root_, *this, "nickname", labels::savedNickname);
    showPair(root_, *this, "giris", "nenter");
    hideAll(*this, {"kaydet", "savebtn", "csifre_txt", "cpassword"});
    // A new-user visit hides these two; going back and choosing log-in reuses the same children,
    // so they must be shown again.
    platform::setVisible(*this, "sifre_txt", true);
    platform::setVisible(*this, "password", true);
  } else {
    label(root_, *this, "nickname", labels::newNickname);
    showPair(root_, *this, "kaydet", "savebtn");
    hideAll(*this, {"giris", "nenter", "sifre_txt", "csifre_txt", "password", "cpassword"});
  }
  onPress(*this, "giris", [this] { login(); });
  onPress(*this, "nenter", [this] { login(); });
  if (offersNewUser()) {
    onPress(*this, "kaydet", [this] { newUser(); });
    onPress(*this, "savebtn", [this] { newUser(); });
  }
  // The visible button of the mode answers Enter.
  listenEnter(root_, *this, [this] { return onFormPage(); }, {"giris", "nenter", "kaydet", "savebtn"});
}

// A null panel means it went before the answer came; the root's part of the success still goes on.
void LoginPanel::done(const std::shared_ptr<LoginPanel>& panel) {
  if (!panel) return;
  clearFields(*panel, {"kulad_txt", "sifre_txt", "csifre_txt"});
  panel->visible = false;
}

void LoginPanel::login() {
  std::string nickname = fieldText(*this, "kulad_txt");
  std::string sifre = fieldText(*this, "sifre_txt");
  // Only a form with both fields empty stays unsent; the server judges the rest.
  if (empty(nickname) && empty(sifre)) {
    say(root_, *this, Message::EmptyForm);
    return;
  }
  // Asked now, because the panel may be gone when the answer comes and a refusal meant for the
  // root's banner must still show.
  bool on_root = refusalOnRoot();
  sendLogin(
      nickname, sifre, unicid_,
      [weak = weakSelf(this), weak_root = root_.weak(), nickname, on_root](server::Code code, const server::Answer& a) {
        auto held = weak_root.lock();
        if (!held) return;  // the game has gone
        auto& root = *held;
        auto panel = alive(weak);
        if (code == server::Code::Success) {
          root.kulad = nickname;
          root.puan = root.puantut = answered(a, "puan", root.puan);
          root.can = answered(a, "can", root.can);
          root.levels = root.leveltut = answered(a, "levels", root.levels);
          done(panel);
          root.kayittamam();  // may go on to another scene: the panel is left alone from here
        } else if (code == server::Code::Failure) {
          if (on_root) sayOnRoot(root, Message::LoginRefused);
          else if (panel) say(root, *panel, Message::LoginRefused);
        }
      });
}

void LoginPanel::newUser() {
  std::string nickname = fieldText(*this, "kulad_txt");
  if (empty(nickname)) {
    say(root_, *this, Message::EmptyForm);
    return;
  }
  root_.exchange().registerNewUser(
      nickname, unicid_,
      [weak = weakSelf(this), weak_root = root_.weak(), nickname](server::Code code, const server::Answer&) {
        auto held = weak_root.lock();
        if (!held) return;  // the game has gone
        auto& root = *held;
        auto panel = alive(weak);
        if (code == server::Code::Success) {
          // The root must hold the new account before kayittamam runs, and the panel is finished
          // first because that call may change the scene.
          freshAccount(root, nickname);
          done(panel);
          root.kayittamam();
        } else if (panel && code == server::Code::Failure) {
          say(root, *panel, Message::RegistrationRefused);
        } else if (panel && code == server::Code::Taken) {
          say(root, *panel, Message::NicknameTaken);
        }
      });
}

}  // namespace account
