/*
 * Shows the notice a level gives after a life is lost. The eight numbered handlers pass their
 * level to one routine, which finds the level's clip through a table, switches its language parts
 * and reads the root's life count to choose between continue panel and game-over panel. The
 * continue text depends on level, language and count alone.
 */
#include "shell/notices.h"

#include <cmath>

#include "platform/find.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace shell {
namespace {
const NoticeRow kRows[8] = {
    {.level_clip = "o1l1", .big_stone_hint = true, .dotted_english = true},
    {.level_clip = "o1l2"},
    {.level_clip = "level3"},
    {.level_clip = "level4"},
    {.level_clip = "level5"},
    {.level_clip = "level6"},
    {.level_clip = "level7"},
    {.level_clip = "level8"},
};
}  // namespace

// A level outside 1 to 8 falls back to row 0, so 0 or 9 reads level 1's row instead of running
// past the array.
const NoticeRow& notice_row(int level) { return kRows[(level >= 1 && level <= 8 ? level : 1) - 1]; }

std::string notice_text(int level, bool english, double can) {
  std::string n = platform::num_to_text(std::round(can));
  if (!english) return "BİR CANINIZ GİTTİ!! \n" + n + " TANE CANINIZ KALDI!!!";
  bool dotted = notice_row(level).dotted_english;
  std::string lost = dotted ? "YOU LOST A LİVE!! \n YOU HAVE JUST " : "YOU LOST A LIVE!! \n YOU HAVE JUST ";
  // For can 2 in English, level 1 ends in "2 LİVES !!" and level 3 in "2 LIVES !!".
  const char* word = can > 1 ? (dotted ? " LİVES !!" : " LIVES !!") : (dotted ? " LİVE !!" : " LIVE !!");
  return lost + n + word;
}

void Anasahne::cikisLevel(int level) {
  const NoticeRow& row = notice_row(level);
  auto clip = child(row.level_clip);
  if (!clip) return;  // called only while its level is shown
  platform::DisplayObject& L = *clip;
  platform::setVisible(L, "exite", !english());
  platform::setVisible(L, "gameend", english());
  // Setting tmsj here lets the hint through once; later losses pass it by until tmsj is 0 again.
  if (row.big_stone_hint && tmsj == 0) {
    tmsj = 1;
    platform::setVisible(L, "tasmesaj", true);
  }
  if (can == 0) {
    platform::setVisible(L, "gameover", true);
    platform::setVisible(L, "oyunadonmc", false);
    for (const char* f : {"pano.saniye_txt", "pano.dakika_txt", "pano.can_txt", "pano.puan_txt"})
      platform::setText(L, f, "");
  } else {
    platform::setVisible(L, "oyunadonmc", true);
    platform::setText(L, "oyunadonmc.mesaj_txt", notice_text(level, english(), can));
  }
}

void Anasahne::cikis() { cikisLevel(1); }
void Anasahne::cikis2() { cikisLevel(2); }
void Anasahne::cikis3() { cikisLevel(3); }
void Anasahne::cikis4() { cikisLevel(4); }
void Anasahne::cikis5() { cikisLevel(5); }
void Anasahne::cikis6() { cikisLevel(6); }
void Anasahne::cikis7() { cikisLevel(7); }
void Anasahne::cikis8() { cikisLevel(8); }

}  // namespace shell
