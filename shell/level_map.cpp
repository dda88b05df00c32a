#include "shell/level_map.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "platform/find.h"
#include "platform/library.h"
#include "platform/text.h"
#include "platform/var.h"

namespace shell {
namespace {

// The number buttons and the preview screens' classes, level 1 first.
constexpr const char* kNumberButtons[LevelMap::kLevels] = {"bir", "iki", "uc", "dort", "bes", "alti", "yedi", "sekiz"};
constexpr const char* kPreviewClasses[LevelMap::kLevels] = {
    "screen1_66", "screen2_67", "screen3_68", "screen4_69", "screen5_70", "screen6_71", "screen7_72", "screen8_74",
};
// The arrows of closed levels stay on the map, faded.
constexpr double kClosedArrowAlpha = 0.35;

std::string numbered(const char* stem, int n) { return stem + std::to_string(n); }

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The drawn twins: …_tr shows in Turkish, …_en in English, at any depth.
void showLanguage(platform::DisplayObject& o, bool english) {
  for (const auto& c : o.children()) {
    if (endsWith(c->name, "_tr")) c->visible = !english;
    if (endsWith(c->name, "_en")) c->visible = english;
    showLanguage(*c, english);
  }
}

void onDown(const platform::DisplayPtr& button, std::function<void()> action) {
  // The stage holds the map while a handler runs, even one that leaves the scene.
  if (button)
    button->on(platform::PointerKind::Down, [action = std::move(action)](const platform::PointerEvent&) { action(); });
}

}  // namespace

int openLevels(double levels) {
  if (!(levels >= 2)) return 1;  // 1 or less, and a value that is no number
  if (levels >= LevelMap::kLevels) return LevelMap::kLevels;
  return int(std::floor(levels));
}

// ---- the map ----

void LevelMap::setup() {
  if (auto panel = std::dynamic_pointer_cast<MetinMap>(getChildByName("metinmap"))) {
    panel->visible = false;
    panel->connect();
  }
  onDown(getChildByName("cik"), [this] { bic(); });
  void (LevelMap::*const kNumberHandlers[kLevels])() = {&LevelMap::b1, &LevelMap::b2, &LevelMap::b3, &LevelMap::b4,
                                                        &LevelMap::b5, &LevelMap::b6, &LevelMap::b7, &LevelMap::b8};
  for (int n = 1; n <= kLevels; ++n) {
    onDown(getChildByName(kNumberButtons[n - 1]), [this, h = kNumberHandlers[n - 1]] { (this->*h)(); });
    if (auto screen = std::dynamic_pointer_cast<LevelPreview>(getChildByName(numbered("screen", n)))) {
      screen->visible = false;
      screen->connect();
    }
  }
}

void LevelMap::show() {
  visible = true;
  if (root_.testMode()) yerlestirold();
  else yerlestir();
}

void LevelMap::yerlestir() { layout(openLevels(root_.levels)); }
void LevelMap::yerlestirold() { layout(kLevels); }

void LevelMap::layout(int open) {
  root_.showBadge(false);
  root_.mapten = 1;
  platform::setText(*this, "skor", platform::num_to_text(root_.puan));
  platform::setText(*this, "kalancan", platform::num_to_text(root_.can));
  bool eng = root_.english();
  platform::setText(*this, "skorad", eng ? "YOUR SCORE:" : "PUANINIZ:");
  platform::setText(*this, "canad", eng ? "YOUR LIVES:" : "CANINIZ:");
  showLanguage(*this, eng);

  // Every curtain, lock and arrow anew: an arrow acts only while its level is open.
  for (int n = 1; n <= kLevels; ++n) {
    bool opened = n <= open;
    if (auto curtain = std::dynamic_pointer_cast<platform::MovieClip>(getChildByName(numbered("perde", n))))
      curtain->gotoAndStop(opened ? 2 : 1);
    if (n > 1)
      if (auto lock = getChildByName(numbered("k", n - 1))) lock->visible = !opened;
    auto arrow = getChildByName(numbered("ok", n));
    if (!arrow) continue;
    arrow->alpha = opened ? 1 : kClosedArrowAlpha;
    if (opened) onDown(arrow, [this, n] { ok(n); });
    else arrow->off(platform::PointerKind::Down);
  }
}

void LevelMap::sifirla() {
  root_.can = 4;
  root_.mapten = 1;
  root_.puan = 0;
}

void LevelMap::ok(int n) {
  // A replay after a game over starts afresh; with lives left the score stays.
  if (root_.can == 0) sifirla();
  root_.gotoScene(n + 3);
}

void LevelMap::bic() {
  root_.mapac = 0;
  // The main screen as its entry shows it without the map.
  visible = false;
  platform::setVisible(root_, "akanboard", true);
  if (root_.durum == "unic_var") {
    root_.badgeText();
    root_.showBadge(true);
  }
  // The menu's log-in button follows the badge.
  root_.dilbelirle();
}

void LevelMap::b1() { preview(1); }
void LevelMap::b2() { preview(2); }
void LevelMap::b3() { preview(3); }
void LevelMap::b4() { preview(4); }
void LevelMap::b5() { preview(5); }
void LevelMap::b6() { preview(6); }
void LevelMap::b7() { preview(7); }
void LevelMap::b8() { preview(8); }

void LevelMap::preview(int n) {
  auto screen = getChildByName(numbered("screen", n));
  if (!screen) return;
  showLanguage(*screen, root_.english());
  screen->visible = true;
}

// ---- preview screens and the text panel ----

void LevelPreview::connect() {
  onDown(getChildByName("cik"), [this] { kd(); });
}
void LevelPreview::kd() { visible = false; }

void MetinMap::connect() {
  onDown(getChildByName("cik"), [this] { bic(); });
}
void MetinMap::bic() { visible = false; }

void install_level_map(platform::Library& library, Anasahne& root) {
  library.register_class(LevelMap::kClass, [&root] { return std::make_shared<LevelMap>(root); });
  library.register_class(MetinMap::kClass, [] { return std::make_shared<MetinMap>(); });
  for (const char* c : kPreviewClasses) library.register_class(c, [] { return std::make_shared<LevelPreview>(); });
  root.hooks.mapLayout = [r = &root] {
    if (auto map = r->childAs<LevelMap>("mapmc")) map->show();
  };
}

}  // namespace shell
