// The life-lost notices `cikis`, `cikis2` ... `cikis8`: after a level took a
// life, each fills and shows that level's continue panel, or with no lives
// left its game-over panel. One routine; the table says how the eight differ.
#pragma once

#include <string>

namespace shell {

struct NoticeRow {
  const char* level_clip = nullptr;  // the root child of the level
  bool big_stone_hint = false;       // level 1 shows its hint once per arming
  bool dotted_english = false;       // level 1 writes "LİVE" with the dotted capital
};

// Levels 1 to 8.
const NoticeRow& notice_row(int level);

// The continue panel's text for `can` lives left (can >= 1).
std::string notice_text(int level, bool english, double can);

}  // namespace shell
