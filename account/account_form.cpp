/*
 * Gives the account panels their common tools: finding and wiring parts by name, reading and
 * styling fields, timed messages, a server check and the Enter key. The helpers that look a part
 * up here pass over a missing one, so panels with different parts can share the calls. Language is
 * read from the root at each call, so a text already shown stays until it is written again.
 */
#include "account/account_form.h"

#include <vector>

#include "build_settings.h"
#include "platform/find.h"
#include "platform/reachability.h"
#include "platform/stage.h"
#include "shell/anasahne.h"
#include "shell/banner.h"

namespace account {

bool english(shell::Anasahne& root) { return root.english(); }

platform::DisplayPtr part(const platform::DisplayObject& form, const char* name) { return form.find(name); }

void hideAll(const platform::DisplayObject& form, std::initializer_list<const char*> names) {
  for (const char* n : names) platform::setVisible(form, n, false);
}

void showPair(shell::Anasahne& root, const platform::DisplayObject& form, const char* trk, const char* eng) {
  bool eng_shown = english(root);
  platform::setVisible(form, trk, !eng_shown);
  platform::setVisible(form, eng, eng_shown);
}

void label(shell::Anasahne& root, const platform::DisplayObject& form, const char* name, const Text& text) {
  if (auto f = field(form, name)) f->setText(text.in(english(root)));
}

void onPress(const platform::DisplayObject& form, const char* name, std::function<void()> fn) {
  if (auto b = part(form, name))
    b->on(platform::PointerKind::Down, [fn = std::move(fn)](const platform::PointerEvent&) { fn(); });
}

std::shared_ptr<platform::TextField> field(const platform::DisplayObject& form, const char* name) {
  return platform::findText(form, name);
}

std::string fieldText(const platform::DisplayObject& form, const char* name) {
  auto f = field(form, name);
  return f ? f->text() : std::string();
}

void clearFields(const platform::DisplayObject& form, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (auto f = field(form, n)) f->setText("");
}

// Masking is only ever turned on: a later call with password false leaves a masked field masked.
void styleInput(const platform::DisplayObject& form, const char* name, bool password) {
  auto f = field(form, name);
  if (!f) return;
  f->background = platform::Paint::solid(platform::Color::rgb(0xfdf6ff));
  f->border = platform::Paint::solid(platform::Color::rgb(0xb07ee0));
  f->format.color = platform::Color::rgb(0x3a1a6a);
  f->multiline = false;
  f->wordWrap = false;
  if (password) f->displayAsPassword = true;
  f->touchContent();
}

void say(shell::Anasahne& root, const platform::DisplayObject& form, Message m) {
  if (auto b = std::dynamic_pointer_cast<shell::MesajBanner>(part(form, "mesajanamc")))
    b->playTimed(message(m).in(english(root)));
}

void sayOnRoot(shell::Anasahne& root, Message m) { root.bannerTimed("mesajanamc", message(m).in(english(root))); }

void bannerLetsTapsThrough(const platform::DisplayObject& form) {
  if (auto b = part(form, "mesajanamc")) {
    b->mouseEnabled = false;
    for (const auto& c : b->children()) c->mouseEnabled = false;
  }
}

void closeForm(shell::Anasahne& root, platform::DisplayObject& panel) {
  if (root.startno == 0) platform::setVisible(root, "akanboard", true);
  panel.visible = false;
}

void freshAccount(shell::Anasahne& root, const std::string& nickname) {
  root.kulad = nickname;
  root.puan = root.puantut = root.levels = root.leveltut = 0;
}

// A panel whose own visible flag is set still counts as hidden when a parent is not visible, hence
// the walk up to the top.
bool shownOnStage(const platform::DisplayObject& obj) {
  if (!obj.onStage()) return false;
  for (const platform::DisplayObject* o = &obj; o; o = o->parent())
    if (!o->visible) return false;
  return true;
}

// ---- reachability check ----

ReachCheck::ReachCheck(shell::Anasahne& root) : root_(root) {}
// Defined here because the header only forward-declares ReachabilityMonitor, and unique_ptr needs
// the full type to delete it.
ReachCheck::~ReachCheck() = default;  // the monitor stops as it goes

void ReachCheck::start(std::function<void(bool)> report) {
  if (running()) return;
  report_ = std::move(report);
  if (!monitor_) {
    auto& s = root_.services();
    // Without either service no monitor is made: no report comes, last() stays empty, and a later
    // start tries again.
    if (!s.http || !s.scheduler) return;
    monitor_ =
        std::make_unique<platform::ReachabilityMonitor>(*s.http, *s.scheduler, "", build_settings::reach_interval_ms);
    // Set once: a report may restart or stop this check from inside itself.
    monitor_->on_status = [this](bool up) {
      last_ = up;
      // A report may call restart, which assigns report_; running a copy keeps the function alive
      // until it returns.
      auto report_now = report_;
      if (report_now) report_now(up);
    };
  }
  // Cleared before the monitor starts, so a result of the earlier run cannot pass for one of the
  // new run.
  last_.reset();
  monitor_->start();
}

void ReachCheck::restart(std::function<void(bool)> report) {
  // start does nothing while a check runs, so the old one has to stop first or the new report
  // would be dropped.
  stop();
  start(std::move(report));
}

void ReachCheck::stop() {
  if (monitor_) monitor_->stop();
}

bool ReachCheck::running() const { return monitor_ && monitor_->running(); }

// ---- Enter key ----

void listenEnter(shell::Anasahne& root, platform::DisplayObject& panel, std::function<bool()> onFormPage,
                 std::initializer_list<const char*> submits) {
  platform::Stage* stage = root.services().stage;
  if (!stage) return;
  std::weak_ptr<platform::DisplayObject> weak = panel.weak_from_this();
  std::vector<std::string> names(submits.begin(), submits.end());
  stage->addKeyListener(&panel, [weak, onFormPage = std::move(onFormPage), names](platform::Key key) {
    auto p = alive(weak);
    // onFormPage is asked last: the lambda may hold a bare this, so the panel has to be known
    // alive first.
    if (key != platform::Key::Enter || !p || !shownOnStage(*p) || !onFormPage()) return;
    for (const auto& n : names) {
      auto b = p->find(n);
      // In log-in mode with English on, giris is hidden, so the loop skips it, presses nenter and
      // ends there.
      if (!b || !b->visible || !b->has(platform::PointerKind::Down)) continue;
      auto press = b->handler(platform::PointerKind::Down);  // a copy: the press may rewire the page
      press(platform::PointerEvent{});
      return;
    }
  });
}

}  // namespace account
