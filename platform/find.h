// The two things a panel does most with a part it names by path (see
// DisplayObject::find for paths): show or hide it, and write a text field's
// text. A path that names nothing, or a part that is not a text field, leaves
// everything as it is.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/text.h"

namespace platform {

// The text field at `path` below `parent`, or null.
inline std::shared_ptr<TextField> findText(const DisplayObject& parent, std::string_view path) {
  return std::dynamic_pointer_cast<TextField>(parent.find(path));
}

inline void setVisible(const DisplayObject& parent, std::string_view path, bool shown) {
  if (auto o = parent.find(path)) o->visible = shown;
}

inline void setText(const DisplayObject& parent, std::string_view path, std::string text) {
  if (auto f = findText(parent, path)) f->setText(std::move(text));
}

}  // namespace platform
