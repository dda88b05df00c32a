// Holds class MesajBanner.
// The message banner (class `mesajanamc_39`): one text over the screen, either
// timed (played from frame 2, it shows for the frames up to 120 and hides
// itself) or static (held on frame 1 until hidden or played again). A clip of
// 120 frames with an inner clip `mesaj` holding a text field `mesaj`.
#pragma once

#include <string>

#include "platform/clip.h"

namespace platform {
class Library;
}

namespace shell {

class MesajBanner : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "mesajanamc_39";
  static constexpr int kFrames = 120;

  MesajBanner();
  void setText(const std::string& text);
  std::string text() const;
  // Visible, with the text, for 120 frames.
  void playTimed(const std::string& text);
  // Visible, with the text, until hidden.
  void holdStatic(const std::string& text);
};

// Any banner of this kind inside `owner` under `name`: timed or static.
void banner_timed(platform::DisplayObject* owner, const std::string& name, const std::string& text);
void banner_static(platform::DisplayObject* owner, const std::string& name, const std::string& text);

void register_banner(platform::Library& library);

}  // namespace shell
