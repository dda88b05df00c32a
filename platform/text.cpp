/*
 * Typing and erasing build a new string and pass it to setText, which stores it and calls
 * touchContent only if it differs. Cuts fall at UTF-8 lead bytes, keeping characters whole.
 */
#include "platform/text.h"

namespace platform {

size_t utf8_length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TextField::TextField(Type type) : type_(type) {
  // Captions let the pointer through to what lies under them; input fields take it.
  mouseEnabled = type == Type::Input;
}

void TextField::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  touchContent();
}

std::string TextField::shownText() const {
  if (!displayAsPassword) return text_;
  std::string out;
  for (size_t i = 0, n = utf8_length(text_); i < n; ++i) out += "\u2022";
  return out;
}

void TextField::typeText(const std::string& utf8) {
  std::string t = text_;
  size_t len = utf8_length(t);
  size_t i = 0;
  while (i < utf8.size()) {
    // Finds the end of one character: for "é" (C3 A9) j is i + 2, while len grows by 1.
    size_t j = i + 1;
    while (j < utf8.size() && (static_cast<unsigned char>(utf8[j]) & 0xC0) == 0x80) ++j;
    // Tested before the line-break filter, so a full field ends the loop whatever comes next.
    if (maxChars > 0 && len >= size_t(maxChars)) break;
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    bool line_break = c == '\n' || c == '\r';
    if (!line_break || multiline) {
      t.append(utf8, i, j - i);
      ++len;
    }
    i = j;
  }
  setText(std::move(t));
}

void TextField::backspace() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  setText(text_.substr(0, i));
}

}  // namespace platform
