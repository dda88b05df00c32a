// The registration panels of the level-1 tally: a waiting page (frame 1) and
// a form page (frame 2), each holding, and the panel's own banner.
//
// The tally shows the panel and calls mon(); a reachability check then leads
// to the form page as soon as the server is reachable (the no-connection
// message in the panel's banner while it is not). After a successful
// registration the panel records the account on the root (recordLevel1Account)
// and calls the tally's `kayittamam`, a hook the tally sets. A late answer,
// after the tally or its level has gone, still sets the root's fields and
// touches nothing of the gone scene.
#pragma once

#include <functional>

#include "account/account_form.h"
#include "platform/clip.h"
#include "server/exchange.h"
#include "shell/scripted.h"

namespace account {

// The account the level-1 tally saved: known from now on, and `firstact`
// keeps the main screen from dropping the level-1 result.
void recordLevel1Account(shell::Anasahne& root);

class RegistrationPanel : public platform::MovieClip, public shell::Scripted {
 public:
  static constexpr int kWaitingPage = 1;
  static constexpr int kFormPage = 2;

  explicit RegistrationPanel(shell::Anasahne& root);
  // Nothing to do before mon(): the panel rests on its waiting page.
  void setup() override {}
  // Starts the reachability check that leads to the form page; called after
  // the panel was made visible. A check already running is kept.
  void mon();
  // The tally's own completion; set by the tally that holds the panel.
  std::function<void()> kayittamam;

  bool onFormPage() const { return currentFrame() == kFormPage; }
  bool checking() const { return check_.running(); }

 protected:
  shell::Anasahne& root_;
  // The form page's own set-up (labels, buttons, values to send).
  virtual void formPage() = 0;
  // The answer handler of a registration: "1" sets the root's nickname,
  // re-reads the account with `reread` and records it, then hides the panel
  // and tells the tally; "0" (and "2" where `takenToo`) the message.
  server::Done answer(const std::string& nickname, std::function<void()> reread, bool takenToo);
  void onDispose() override;

 private:
  void report(bool reachable);
  ReachCheck check_;
};

}  // namespace account
