// Text fields: dynamic text (several lines with "\n") and input fields, with
// a password mode that shows the text masked. Laid out and drawn by the
// renderer; the field itself only holds the text and its format.
#pragma once

#include <string>

#include "platform/display.h"

namespace platform {

struct TextFormat {
  std::string font = "DejaVu Sans";
  double size = 18;
  Color color = Color::rgb(0x000000);
  bool bold = false;
  enum class Align { Left, Centre, Right } align = Align::Left;
};

class TextField : public DisplayObject {
 public:
  enum class Type { Dynamic, Input };
  explicit TextField(Type type = Type::Dynamic);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // What the renderer shows: the text, or one bullet per character in password mode.
  std::string shownText() const;

  Type type() const { return type_; }
  TextFormat format;
  double boxWidth = 100, boxHeight = 24;  // the field's box, own coordinates
  bool multiline = true;
  bool wordWrap = true;
  bool displayAsPassword = false;
  int maxChars = 0;  // 0: no limit (in characters)
  Paint background;  // drawn behind the text (input fields)
  Paint border;

  // Typing: appends what fits within maxChars; backspace drops the last character.
  void typeText(const std::string& utf8);
  void backspace();

  Rect contentBounds() const override { return Rect::of(0, 0, boxWidth, boxHeight); }
  bool contentContains(Point p) const override { return contentBounds().contains(p); }

 private:
  Type type_;
  std::string text_;
};

// Characters in a UTF-8 text (code points).
size_t utf8_length(const std::string& s);

}  // namespace platform
