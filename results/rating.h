// How each level's tally rates the play: one, two or three likes, the rating
// bonus, and the line the tally writes under the lives (`zaman_txt`).
//
// The score levels (1 to 4 and 8) rate root `puan` as it stands when the tally
// starts; levels 5 to 7 rate the attempt's elapsed seconds `ekzaman` and give
// no bonus for two likes. A level with two rows uses the first while root
// `levels` is at most the row split (the level played as the next one of the
// game) and the second on a replay. Every rule lives in the table of
// rating.cpp; the tally only asks rate().
#pragma once

#include <cstdint>
#include <string>

namespace results {

struct Rating {
  int likes = 1;            // 1 to 3
  std::uint32_t bolum = 0;  // the rating bonus: 30, 10 or 0
  std::string zaman;        // for `zaman_txt`; empty where the rule writes nothing
};

// The rating of level 1 to 8. p: root `puan`; t: the level's `ekzaman`;
// levels: root `levels` at the tally's start. Any other level: one like, no
// bonus, no text (and a line on stderr).
Rating rate(int level, double p, double t, double levels, bool english);

}  // namespace results
