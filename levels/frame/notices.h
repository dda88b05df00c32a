// What the life-lost notices of the eight levels differ in: the continue
// panel's text, and level 1's big-stone hint and dotted English word. The
// level frame shows the notice (LevelFrame::notice).
#pragma once

#include <string>

namespace levels {

struct NoticeRow {
  bool big_stone_hint = false;  // level 1 shows its hint once per arming
  bool dotted_english = false;  // level 1 writes "LİVE" with the dotted capital
};

// Levels 1 to 8.
const NoticeRow& notice_row(int level);

// The continue panel's text for `can` lives left (can >= 1).
std::string notice_text(int level, bool english, double can);

}  // namespace levels
