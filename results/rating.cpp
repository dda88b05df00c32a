#include "results/rating.h"

#include <cstdio>
#include <limits>

#include "platform/var.h"

namespace results {
namespace {

enum class Basis {
  score,     // three likes from `three` up, two from `two` up
  time,      // three likes up to `three` seconds, two up to `two`
  finished,  // the game is done: three likes, no bonus, no text
};

struct Band {
  Basis basis;
  double three, two;
  std::uint32_t two_bonus;
};

// What follows the time line (levels 5 to 7) or stands alone (the others):
// [0] Turkish, [1] English. One like writes no bonus text.
struct BonusTexts {
  const char* three[2];
  const char* two[2];
};

struct Member {
  int level;
  double split;  // `levels` at most this: the first row; above: the second
  Band first, second;
  const BonusTexts* texts;
};

constexpr double kOneRow = std::numeric_limits<double>::infinity();

constexpr BonusTexts kPlain{{"(EK PUAN:30)", "(ADDITIONAL POINTS:30)"}, {"(EK PUAN:10)", "(ADDITIONAL POINTS:10)"}};
constexpr BonusTexts kLevel2{{"(EK PUAN:30 )", "(ADDITIONAL POINTS:30 )"},
                             {"(EK PUAN:10 )", "(ADDITIONAL POINTS:10 )"}};
constexpr BonusTexts kLevel8{{"(EK PUAN:30) ", "(ADDITIONAL POINTS:30) "},
                             {"(EK PUAN:10) ", "(ADDITIONAL POINTS:10) "}};
constexpr BonusTexts kTimed{{"\n (EK PUAN:30)", " \n (ADDİTİONAL POİNTS:30)"}, {"", ""}};

// Two likes bring 10 bonus points on a score band, none on a time band.
constexpr Band score_band(double three, double two) {
  return {.basis = Basis::score, .three = three, .two = two, .two_bonus = 10};
}
constexpr Band time_band(double three, double two) {
  return {.basis = Basis::time, .three = three, .two = two, .two_bonus = 0};
}
constexpr Band kFinished{.basis = Basis::finished, .three = 0, .two = 0, .two_bonus = 0};
constexpr Band kUnused{.basis = Basis::score, .three = 0, .two = 0, .two_bonus = 0};

// Level 2's first row leaves 200 to 219 between its bands; those scores get
// two likes, so the two-likes band reaches up to the three-likes one.
const Member kMembers[8] = {
    {.level = 1, .split = kOneRow, .first = score_band(80, 50), .second = kUnused, .texts = &kPlain},
    {.level = 2, .split = 3, .first = score_band(220, 110), .second = score_band(120, 90), .texts = &kLevel2},
    {.level = 3, .split = 4, .first = score_band(375, 290), .second = score_band(160, 100), .texts = &kPlain},
    {.level = 4, .split = 5, .first = score_band(450, 350), .second = score_band(130, 80), .texts = &kPlain},
    {.level = 5, .split = kOneRow, .first = time_band(95, 105), .second = kUnused, .texts = &kTimed},
    {.level = 6, .split = kOneRow, .first = time_band(120, 130), .second = kUnused, .texts = &kTimed},
    {.level = 7, .split = kOneRow, .first = time_band(160, 170), .second = kUnused, .texts = &kTimed},
    {.level = 8, .split = 8, .first = score_band(2750, 2690), .second = kFinished, .texts = &kLevel8},
};

int likes_of(const Band& b, double p, double t) {
  switch (b.basis) {
    case Basis::score: return p >= b.three ? 3 : p >= b.two ? 2 : 1;
    case Basis::time: return t <= b.three ? 3 : t <= b.two ? 2 : 1;
    case Basis::finished: return 3;
  }
  return 1;
}

}  // namespace

Rating rate(int level, double p, double t, double levels, bool english) {
  Rating r;
  if (level < 1 || level > 8) {
    std::fprintf(stderr, "tally: no rating rule for level %d; one like, no bonus\n", level);
    return r;
  }
  const Member& m = kMembers[level - 1];
  const Band& band = levels <= m.split ? m.first : m.second;
  r.likes = likes_of(band, p, t);
  if (band.basis == Basis::finished) return r;

  r.bolum = r.likes == 3 ? 30 : r.likes == 2 ? band.two_bonus : 0;
  const int lang = english ? 1 : 0;
  if (band.basis == Basis::time) {
    std::string secs = platform::num_to_text(t);
    r.zaman = english ? "TİME: " + secs + " SECONDS." : "SÜRE: " + secs + " SN.";
  }
  if (r.likes == 3) r.zaman += m.texts->three[lang];
  if (r.likes == 2) r.zaman += m.texts->two[lang];
  return r;
}

}  // namespace results
