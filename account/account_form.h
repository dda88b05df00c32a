// What every account form of the game shares: the registration panels of the
// level-1 tally, the menu's account panel and the two log-in panels.
//
// - Language pairs: a caption-bearing button exists once per language; a form
//   shows the one of root `dil` and hides the other, and each twin has its own
//   handler doing the same thing. Labels are written when a page is set up.
// - A field is empty only when it holds no character at all; nothing is trimmed.
// - Messages play timed on a banner: the form's own `mesajanamc`, or the
//   root's where the flow names it.
// - Requests go through the root's exchange; only the first character of
//   `sonuc` is judged, and any other answer, or none, changes nothing. Each
//   answer handler holds its panel weakly: the root's fields are still set
//   when the panel (or the scene it stood on) has gone, the panel is not.
// - A reachability check watches the game server for a panel: one report
//   after it starts, then one per change, until stopped. A panel runs at most
//   one check at a time, so presses made offline never pile checks up.
// - The Enter key acts as the visible submit button, and only while the panel
//   is shown on its form page.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "account/messages.h"
#include "platform/clip.h"
#include "platform/find.h"
#include "platform/text.h"

namespace shell {
class Anasahne;
}

namespace platform {
class ReachabilityMonitor;
}

namespace account {

bool english(shell::Anasahne& root);

// ---- children of a form ----
platform::DisplayPtr part(const platform::DisplayObject& form, const char* name);
void hideAll(const platform::DisplayObject& form, std::initializer_list<const char*> names);
// The twin of the current language shown, the other hidden.
void showPair(shell::Anasahne& root, const platform::DisplayObject& form, const char* trk, const char* eng);
void label(shell::Anasahne& root, const platform::DisplayObject& form, const char* name, const Text& text);
// Wires a button (pointer down).
void onPress(const platform::DisplayObject& form, const char* name, std::function<void()> fn);

// ---- fields ----
std::shared_ptr<platform::TextField> field(const platform::DisplayObject& form, const char* name);
std::string fieldText(const platform::DisplayObject& form, const char* name);
void clearFields(const platform::DisplayObject& form, std::initializer_list<const char*> names);
inline bool empty(const std::string& typed) { return typed.empty(); }
// Input fields of a page: the house look; passwords always masked.
void styleInput(const platform::DisplayObject& form, const char* name, bool password = false);

// ---- messages ----
void say(shell::Anasahne& root, const platform::DisplayObject& form, Message m);  // the form's own banner
void sayOnRoot(shell::Anasahne& root, Message m);                                 // the root's banner `mesajanamc`
// The form's own banner lets taps through to the buttons under it.
void bannerLetsTapsThrough(const platform::DisplayObject& form);

// Close of a panel: the ticker shows again unless the menu's log-in button
// opened the panel (root `startno` 1); the panel is hidden.
void closeForm(shell::Anasahne& root, platform::DisplayObject& panel);
// A device account registered just now: the typed nickname, no score, no level.
void freshAccount(shell::Anasahne& root, const std::string& nickname);

// Shown on the stage: the object and every parent visible.
bool shownOnStage(const platform::DisplayObject& obj);

// ---- lifetimes ----
template <class T>
std::weak_ptr<T> weakSelf(T* self) {
  return std::static_pointer_cast<T>(self->shared_from_this());
}
template <class T>
std::shared_ptr<T> alive(const std::weak_ptr<T>& weak) {
  auto p = weak.lock();
  return p && !p->disposed() ? p : nullptr;
}

// A panel's reachability check on the game server's base address.
class ReachCheck {
 public:
  explicit ReachCheck(shell::Anasahne& root);
  ~ReachCheck();
  ReachCheck(const ReachCheck&) = delete;
  ReachCheck& operator=(const ReachCheck&) = delete;

  // Starts a check reporting to `report`; while one runs this changes nothing.
  void start(std::function<void(bool reachable)> report);
  // A check anew: the running one stopped, a new first report to come.
  void restart(std::function<void(bool reachable)> report);
  void stop();
  bool running() const;
  // The last report since the last start; none before the first.
  std::optional<bool> last() const { return last_; }

 private:
  shell::Anasahne& root_;
  std::unique_ptr<platform::ReachabilityMonitor> monitor_;
  std::function<void(bool)> report_;
  std::optional<bool> last_;
};

// The Enter key of a panel: while `onFormPage` holds and the panel is shown,
// Enter does what the first visible of `submits` does on a press.
void listenEnter(shell::Anasahne& root, platform::DisplayObject& panel, std::function<bool()> onFormPage,
                 std::initializer_list<const char*> submits);

}  // namespace account
