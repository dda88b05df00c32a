/*
 * Sets up the level panels in the player's language and runs the exit confirmation.
 * register_panels() ties each class name to a factory, and setup() then shows one language's
 * members and hides the other's. On the exit panel, a yes leads to scene 2, either directly or
 * through an interstitial whose closing or failure to show posts the scene change; a no hides the
 * panel and calls `onNo`. `answered_` links the two halves: it is set before the advert can be
 * shown, and the advert's events act only when it is set.
 */
#include "levels/frame/panels.h"

#include <cstdio>
#include <cstring>

#include "build_settings.h"
#include "platform/find.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "shell/anasahne.h"

namespace levels {
namespace {

// Panels keep a reference to their row, so the table must be static. The first row doubles as the
// fallback of panel_kind().
const PanelKind kKinds[] = {
    {.class_name = "pano_119", .frames = 1, .turkish = {"baslik"}, .english = {"head"}},
    {.class_name = "start_122", .frames = 2, .turkish = {"basla"}, .english = {"letsgo"}},
    {.class_name = "oyunadon_133", .frames = 1, .turkish = {"donbtn"}, .english = {"returngame"}},
    {.class_name = "gemeover_125", .frames = 2, .turkish = {"yeniden"}, .english = {"playagain"}},
    {.class_name = "odullubildir_147", .frames = 2, .turkish = {"evet", "hayir"}, .english = {"yes", "no"}},
    {.class_name = "cikismc_152", .frames = 2, .turkish = {"evet", "hayir"}, .english = {"yes", "no"}},
    {.class_name = "levelbitis2_131", .frames = 2, .turkish = {"devam"}, .english = {"contin"}},
};

}  // namespace

const PanelKind& panel_kind(const char* class_name) {
  for (const auto& k : kKinds)
    if (std::strcmp(k.class_name, class_name) == 0) return k;
  std::fprintf(stderr, "level panels: no panel class %s\n", class_name);
  return kKinds[0];
}

// ---- language panels ----

LanguagePanel::LanguagePanel(shell::Anasahne& root, const PanelKind& kind) : root_(root), kind_(kind) {
  // A panel that its level sends from frame 2 back to frame 1 is set up anew.
  addFrameScript(1, [this] {
    // The flag keeps the gotoAndStop(1) inside setup() from starting setup() again through this
    // script.
    if (!in_setup_) setup();
  });
}

void LanguagePanel::setup() {
  in_setup_ = true;
  gotoAndStop(1);
  setupOwn();
  bool eng = root_.english();
  for (const char* m : kind_.turkish) platform::setVisible(*this, m, !eng);
  for (const char* m : kind_.english) platform::setVisible(*this, m, eng);
  // One-frame panels stay on frame 1 and differ by language only in the members shown.
  if (eng && kind_.frames > 1) gotoAndStop(2);
  in_setup_ = false;
}

// ---- exit confirmation ----

CikisPanel::CikisPanel(shell::Anasahne& root) : LanguagePanel(root, panel_kind("cikismc_152")) {}

void CikisPanel::setupOwn() {
  // Each set-up takes a new answer and, below, a new advert in place of the old one.
  answered_ = false;
  auto& root = root_;
  if (platform::AdService* ads = root.services().ads) {
    // Advert events can arrive after the panel is gone, so the handlers hold it weakly and do
    // nothing once it has expired or is disposed.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    auto alive = [weak]() -> CikisPanel* {
      auto p = weak.lock();
      return p && !p->disposed() ? static_cast<CikisPanel*>(p.get()) : nullptr;
    };
    interstitial = ads->create_interstitial(build_settings::ad_interstitial_id);
    interstitial->on_loaded = [alive] {
      if (auto* p = alive()) p->loadedHandler();
    };
    interstitial->on_error = [alive](const platform::AdError& e) {
      if (auto* p = alive()) p->errorHandler(e);
    };
    // The load handlers are set before this call, so a result that comes at once still finds them.
    // The handlers below matter only after show(), which needs a press.
    interstitial->load();
    interstitial->on_shown = [alive] {
      if (auto* p = alive()) p->showHandler();
    };
    interstitial->on_failed_to_show = [alive](const platform::AdError& e) {
      if (auto* p = alive()) p->failedToShowHandler(e);
    };
    interstitial->on_dismissed = [alive] {
      if (auto* p = alive()) p->dismissedHandler();
    };
  }
  // One handler per button: wiring again replaces.
  auto wire = [this](const char* button, void (CikisPanel::*fn)()) {
    if (auto b = getChildByName(button))
      b->on(platform::PointerKind::Down, [this, fn](const platform::PointerEvent&) { (this->*fn)(); });
  };
  wire("evet", &CikisPanel::eve);
  wire("hayir", &CikisPanel::hay);
  wire("yes", &CikisPanel::ye);
  wire("no", &CikisPanel::nn);
}

void CikisPanel::leave() {
  // A hidden panel ignores presses, and after a yes neither a second yes nor a no counts.
  if (!visible || answered_) return;
  answered_ = true;
  auto& root = root_;
  // The interstitial comes after the first play of the visit or the fourth,
  // and only while the background music is off.
  bool advert_turn = (root.interad == 1 || root.interad == 4) && root.oyunmuzkis == 0;
  // With `oyunmuzkis` 0, `interad` 4 takes the advert way and 2 the direct one.
  if (advert_turn) gosterint();
  else toMainScreen();
}

void CikisPanel::stay() {
  if (!visible || answered_) return;
  // Hidden first, so `onNo` already finds the panel closed.
  visible = false;
  if (onNo) onNo();
}

void CikisPanel::gosterint() {
  // Nobody waits for a slow load: the advert must be ready at the moment of the press.
  if (interstitial && interstitial->is_loaded()) interstitial->show();
  else toMainScreen();
}

void CikisPanel::errorHandler(const platform::AdError& e) {
  root_.trace("level exit interstitial failed to load: " + std::to_string(e.code));
}

void CikisPanel::failedToShowHandler(const platform::AdError& e) {
  root_.trace("level exit interstitial failed to show: " + std::to_string(e.code));
  if (answered_) toMainScreenLater();
}

void CikisPanel::dismissedHandler() {
  if (answered_) toMainScreenLater();
}

void CikisPanel::toMainScreen() {
  // Keeps the panel alive until this method returns.
  auto keep = shared_from_this();  // this panel is discarded on the way
  root_.gotoScene(2);
}

// Leaving the scene discards this panel and its advert; the advert's event
// handler that got us here must not be destroyed while it runs, so the scene
// change waits for the next turn of the loop.
void CikisPanel::toMainScreenLater() {
  // A panel that is off the stage borrows the current one; with no stage there is no inbox to post
  // to, so the change happens at once.
  platform::Stage* st = stage() ? stage() : platform::Stage::current();
  if (!st) return toMainScreen();
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  st->inbox().post([weak, root = root_.weak()] {
    auto p = weak.lock();
    auto r = root.lock();
    // By the next turn the panel may have been disposed with its scene; the change is then
    // dropped.
    if (p && !p->disposed() && r) r->gotoScene(2);
  });
}

// The factories hold `root` by reference, so it must outlive their use.
void register_panels(platform::Library& library, shell::Anasahne& root) {
  for (const auto& k : kKinds) {
    if (std::strcmp(k.class_name, "cikismc_152") == 0)
      library.register_class(k.class_name, [&root] { return std::make_shared<CikisPanel>(root); });
    else library.register_class(k.class_name, [&root, &k] { return std::make_shared<LanguagePanel>(root, k); });
  }
}

}  // namespace levels
