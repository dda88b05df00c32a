/*
 * Shows a text message that either plays to its last frame and hides itself or stays on frame 1.
 * Callers go through banner_timed or banner_static, which find the clip by name and do nothing if
 * the owner is null or the name leads to no such banner.
 */
#include "shell/banner.h"

#include "platform/find.h"
#include "platform/library.h"
#include "platform/text.h"

namespace shell {

MesajBanner::MesajBanner() {
  // A message never takes a tap from what lies under it.
  mouseEnabled = false;
  // Needed as well, since mouseEnabled does not cover the inner text clip.
  mouseChildren = false;
  // Only a playing banner gets here; one held on frame 1 never reaches the script.
  addFrameScript(kFrames, [this] {
    stop();
    visible = false;
  });
}

void MesajBanner::setText(const std::string& text) { platform::setText(*this, "mesaj.mesaj", text); }

std::string MesajBanner::text() const {
  auto f = platform::findText(*this, "mesaj.mesaj");
  return f ? f->text() : std::string();
}

void MesajBanner::playTimed(const std::string& text) {
  visible = true;
  setText(text);
  // Played again before its end, it starts its 120 frames anew.
  gotoAndStop(1);
  gotoAndPlay(2);
}

void MesajBanner::holdStatic(const std::string& text) {
  visible = true;
  setText(text);
  gotoAndStop(1);
}

void banner_timed(platform::DisplayObject* owner, const std::string& name, const std::string& text) {
  if (!owner) return;
  if (auto b = std::dynamic_pointer_cast<MesajBanner>(owner->find(name))) b->playTimed(text);
}

void banner_static(platform::DisplayObject* owner, const std::string& name, const std::string& text) {
  if (!owner) return;
  if (auto b = std::dynamic_pointer_cast<MesajBanner>(owner->find(name))) b->holdStatic(text);
}

void register_banner(platform::Library& library) {
  library.register_class(MesajBanner::kClass, [] { return std::make_shared<MesajBanner>(); });
}

}  // namespace shell
