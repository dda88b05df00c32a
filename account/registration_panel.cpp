/*
 * Takes the player from a reachability check to a form, then turns the server's answer into
 * account state on the root. mon() starts the check, report() moves to the form frame, whose
 * script calls the subclass's formPage(), and the handler from answer() finishes the job.
 * Callbacks hold weak references, so pending work doesn't keep the panel alive.
 */
#include "account/registration_panel.h"
#include "shell/anasahne.h"

namespace account {

void recordLevel1Account(shell::Anasahne& root) {
  root.durum = "unic_var";
  root.firstact = 1;
}

RegistrationPanel::RegistrationPanel(shell::Anasahne& root) : root_(root), check_(root) {
  addFrameScript(kFormPage, [this] {
    bannerLetsTapsThrough(*this);
    formPage();
  });
}

void RegistrationPanel::mon() {
  if (check_.running()) {
    // Pressed again while the check waits for the server: say so again.
    if (check_.last() == false) say(root_, *this, Message::NoConnection);
    return;
  }
  auto weak = weakSelf(this);
  check_.start([weak](bool reachable) {
    if (auto p = alive(weak)) p->report(reachable);
  });
}

void RegistrationPanel::report(bool reachable) {
  if (!reachable) {
    say(root_, *this, Message::NoConnection);
    // The check isn't stopped here, so a later result can still open the form.
    return;
  }
  check_.stop();
  gotoAndStop(kFormPage);  // already there: it stays as typed
}

server::Done RegistrationPanel::answer(const std::string& nickname, std::function<void()> reread, bool takenToo) {
  return [weak = weakSelf(this), weak_root = root_.weak(), nickname, reread = std::move(reread), takenToo](
             server::Code code, const server::Answer&) {
    auto held = weak_root.lock();
    if (!held) return;  // the game has gone
    auto& root = *held;
    auto panel = alive(weak);  // null once the tally or its level has gone
    // Success needs only the root; the panel may be null.
    if (code == server::Code::Success) {
      // Set before reread() runs, so the re-read can use the new nickname.
      root.kulad = nickname;
      if (panel) panel->visible = false;
      reread();
      recordLevel1Account(root);
      // Runs last, when durum and firstact are already set.
      if (panel && panel->kayittamam) panel->kayittamam();
    } else if (panel && code == server::Code::Failure) {
      say(root, *panel, Message::RegistrationRefused);
    } else if (panel && takenToo && code == server::Code::Taken) {
      // With takenToo false, a Taken answer shows nothing.
      say(root, *panel, Message::NicknameTaken);
    }
  };
}

void RegistrationPanel::onDispose() {
  check_.stop();
  MovieClip::onDispose();
}

}  // namespace account
