/*
 * Checks the wording of the lost life notice and the row it is chosen from, without a stage or a
 * level. The text depends on language, level and lives, and level 1 differs from the rest.
 */
#include <gtest/gtest.h>

#include "levels/frame/notices.h"

namespace {

// One life gives the singular LIVE, more give LIVES. The dotted İ of level 1 belongs to its
// English text.
TEST(Notices, TextsByLanguageLevelAndLives) {
  struct {
    int level;
    bool english;
    double can;
    const char* text;
  } cases[] = {
      {3, false, 2, "BİR CANINIZ GİTTİ!! \n2 TANE CANINIZ KALDI!!!"},
      {1, false, 3, "BİR CANINIZ GİTTİ!! \n3 TANE CANINIZ KALDI!!!"},
      {5, true, 1, "YOU LOST A LIVE!! \n YOU HAVE JUST 1 LIVE !!"},
      {8, true, 3, "YOU LOST A LIVE!! \n YOU HAVE JUST 3 LIVES !!"},
      {1, true, 3, "YOU LOST A LİVE!! \n YOU HAVE JUST 3 LİVES !!"},
      {1, true, 1, "YOU LOST A LİVE!! \n YOU HAVE JUST 1 LİVE !!"},
      {2, true, 5, "YOU LOST A LIVE!! \n YOU HAVE JUST 5 LIVES !!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(levels::notice_text(c.level, c.english, c.can), c.text) << c.level << " " << c.can;
}

TEST(Notices, OnlyLevelOneHasTheHintAndTheDottedWord) {
  for (int level = 1; level <= 8; ++level) {
    EXPECT_EQ(levels::notice_row(level).big_stone_hint, level == 1);
    EXPECT_EQ(levels::notice_row(level).dotted_english, level == 1);
  }
}

}  // namespace
