// Looking at and pressing the stage from tests, the way a player sees it.
#pragma once

#include <memory>
#include <string>

#include "platform/clip.h"
#include "platform/stage.h"
#include "platform/text.h"

namespace testsupport {

// On screen: the object and everything above it visible.
inline bool shown_on_screen(const platform::DisplayObject& from, const std::string& path) {
  auto o = from.find(path);
  if (!o || !o->onStage()) return false;
  for (const platform::DisplayObject* p = o.get(); p; p = p->parent())
    if (!p->visible) return false;
  return true;
}

inline std::string text_at(const platform::DisplayObject& from, const std::string& path) {
  auto f = std::dynamic_pointer_cast<platform::TextField>(from.find(path));
  return f ? f->text() : "(no field)";
}

inline int frame_at(const platform::DisplayObject& from, const std::string& path) {
  auto c = std::dynamic_pointer_cast<platform::MovieClip>(from.find(path));
  return c ? c->currentFrame() : -1;
}

// The object itself visible (whatever its parents are).
inline bool visible_at(const platform::DisplayObject& from, const std::string& path) {
  auto o = from.find(path);
  return o && o->visible;
}

// The field's text, or a marker naming the missing field.
inline std::string field_text(const platform::DisplayObject& from, const std::string& path) {
  auto f = std::dynamic_pointer_cast<platform::TextField>(from.find(path));
  return f ? f->text() : "<missing " + path + ">";
}

// A press and release at the centre of the object, through the stage's
// ordinary dispatch. False when there is no such object.
inline bool tap_at(platform::Stage& stage, const platform::DisplayObject& from, const std::string& path,
                   int pointer = 1) {
  auto o = from.find(path);
  if (!o) return false;
  platform::Point c = o->stageBounds().centre();
  stage.pointerDown(pointer, c.x, c.y);
  stage.pointerUp(pointer, c.x, c.y);
  return true;
}

}  // namespace testsupport
