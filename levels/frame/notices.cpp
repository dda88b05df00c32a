/*
 * Builds the life-lost text from the lives left, with the wording picked through a per-level table
 * in which only level 1 departs from the defaults.
 */
#include "levels/frame/notices.h"

#include <cmath>

#include "platform/var.h"

namespace levels {
namespace {
const NoticeRow kRows[8] = {
    {.big_stone_hint = true, .dotted_english = true}, {}, {}, {}, {}, {}, {}, {},
};
}  // namespace

// A level outside 1 to 8 gets level 1's row.
const NoticeRow& notice_row(int level) { return kRows[(level >= 1 && level <= 8 ? level : 1) - 1]; }

// One life left takes the singular English word, two the plural.
std::string notice_text(int level, bool english, double can) {
  std::string n = platform::num_to_text(std::round(can));
  if (!english) return "BİR CANINIZ GİTTİ!! \n" + n + " TANE CANINIZ KALDI!!!";
  bool dotted = notice_row(level).dotted_english;
  std::string lost = dotted ? "YOU LOST A LİVE!! \n YOU HAVE JUST " : "YOU LOST A LIVE!! \n YOU HAVE JUST ";
  const char* word = can > 1 ? (dotted ? " LİVES !!" : " LIVES !!") : (dotted ? " LİVE !!" : " LIVE !!");
  return lost + n + word;
}

}  // namespace levels
