// The rating rules of the eight tallies at and around every threshold, in
// both rows where a level has two, with the exact texts.
#include <gtest/gtest.h>

#include <string>

#include "results/rating.h"

namespace {

struct Case {
  int level;
  double p, t, levels;
  bool english;
  int likes;
  unsigned bolum;
  const char* text;
};

// p: root `puan`; t: `ekzaman`; levels: root `levels` when the tally starts.
const Case kCases[] = {
    // Level 1: one row.
    {1, 80, 0, 2, false, 3, 30, "(EK PUAN:30)"},
    {1, 79, 0, 2, false, 2, 10, "(EK PUAN:10)"},
    {1, 50, 0, 2, true, 2, 10, "(ADDITIONAL POINTS:10)"},
    {1, 49, 0, 2, false, 1, 0, ""},
    {1, 60, 0, 9, false, 2, 10, "(EK PUAN:10)"},
    // Level 2: its first row's gap 200..219 joins the two-likes band.
    {2, 220, 0, 3, false, 3, 30, "(EK PUAN:30 )"},
    {2, 219, 0, 3, true, 2, 10, "(ADDITIONAL POINTS:10 )"},
    {2, 200, 0, 3, false, 2, 10, "(EK PUAN:10 )"},
    {2, 199, 0, 3, false, 2, 10, "(EK PUAN:10 )"},
    {2, 110, 0, 3, false, 2, 10, "(EK PUAN:10 )"},
    {2, 109, 0, 3, false, 1, 0, ""},
    {2, 120, 0, 4, true, 3, 30, "(ADDITIONAL POINTS:30 )"},
    {2, 119, 0, 4, false, 2, 10, "(EK PUAN:10 )"},
    {2, 90, 0, 4, false, 2, 10, "(EK PUAN:10 )"},
    {2, 89, 0, 4, false, 1, 0, ""},
    // Level 3.
    {3, 375, 0, 4, false, 3, 30, "(EK PUAN:30)"},
    {3, 374, 0, 4, false, 2, 10, "(EK PUAN:10)"},
    {3, 290, 0, 4, false, 2, 10, "(EK PUAN:10)"},
    {3, 289, 0, 4, false, 1, 0, ""},
    {3, 160, 0, 5, false, 3, 30, "(EK PUAN:30)"},
    {3, 159, 0, 5, false, 2, 10, "(EK PUAN:10)"},
    {3, 100, 0, 5, false, 2, 10, "(EK PUAN:10)"},
    {3, 99, 0, 5, false, 1, 0, ""},
    // Level 4: 450 is three likes in both languages; 130 in the second row.
    {4, 450, 0, 5, false, 3, 30, "(EK PUAN:30)"},
    {4, 450, 0, 5, true, 3, 30, "(ADDITIONAL POINTS:30)"},
    {4, 449, 0, 5, false, 2, 10, "(EK PUAN:10)"},
    {4, 350, 0, 5, false, 2, 10, "(EK PUAN:10)"},
    {4, 349, 0, 5, false, 1, 0, ""},
    {4, 130, 0, 6, false, 3, 30, "(EK PUAN:30)"},
    {4, 129, 0, 6, false, 2, 10, "(EK PUAN:10)"},
    {4, 80, 0, 6, false, 2, 10, "(EK PUAN:10)"},
    {4, 79, 0, 6, false, 1, 0, ""},
    // Levels 5 to 7 rate the time; two likes bring no bonus.
    {5, 999, 95, 6, false, 3, 30, "SÜRE: 95 SN.\n (EK PUAN:30)"},
    {5, 0, 95, 6, true, 3, 30, "TİME: 95 SECONDS. \n (ADDİTİONAL POİNTS:30)"},
    {5, 0, 96, 6, false, 2, 0, "SÜRE: 96 SN."},
    {5, 0, 100, 6, true, 2, 0, "TİME: 100 SECONDS."},
    {5, 0, 105, 6, false, 2, 0, "SÜRE: 105 SN."},
    {5, 0, 106, 6, false, 1, 0, "SÜRE: 106 SN."},
    {5, 0, 106, 6, true, 1, 0, "TİME: 106 SECONDS."},
    {6, 0, 120, 7, false, 3, 30, "SÜRE: 120 SN.\n (EK PUAN:30)"},
    {6, 0, 121, 7, false, 2, 0, "SÜRE: 121 SN."},
    {6, 0, 130, 7, false, 2, 0, "SÜRE: 130 SN."},
    {6, 0, 131, 7, false, 1, 0, "SÜRE: 131 SN."},
    {7, 0, 160, 8, false, 3, 30, "SÜRE: 160 SN.\n (EK PUAN:30)"},
    {7, 0, 161, 8, true, 2, 0, "TİME: 161 SECONDS."},
    {7, 0, 170, 8, false, 2, 0, "SÜRE: 170 SN."},
    {7, 0, 171, 8, false, 1, 0, "SÜRE: 171 SN."},
    // Level 8: its first row while `levels` is at most 8; a finished game
    // (`levels` 9) is three likes with no bonus and no text in any language.
    {8, 2750, 0, 8, false, 3, 30, "(EK PUAN:30) "},
    {8, 2749, 0, 8, true, 2, 10, "(ADDITIONAL POINTS:10) "},
    {8, 2690, 0, 8, false, 2, 10, "(EK PUAN:10) "},
    {8, 2689, 0, 8, false, 1, 0, ""},
    {8, 0, 0, 9, false, 3, 0, ""},
    {8, 5000, 0, 9, true, 3, 0, ""},
};

TEST(Rating, EveryThresholdOfEveryMember) {
  for (const Case& c : kCases) {
    results::Rating r = results::rate(c.level, c.p, c.t, c.levels, c.english);
    SCOPED_TRACE("level " + std::to_string(c.level) + " p " + std::to_string(c.p) + " t " + std::to_string(c.t) +
                 " levels " + std::to_string(c.levels) + (c.english ? " eng" : " trk"));
    EXPECT_EQ(r.likes, c.likes);
    EXPECT_EQ(r.bolum, c.bolum);
    EXPECT_EQ(r.zaman, c.text);
  }
}

TEST(Rating, UnknownLevelRatesNothing) {
  results::Rating r = results::rate(9, 5000, 0, 9, false);
  EXPECT_EQ(r.likes, 1);
  EXPECT_EQ(r.bolum, 0u);
  EXPECT_EQ(r.zaman, "");
}

}  // namespace
