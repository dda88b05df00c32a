// The rating clip `likemc` (class `begenmeanim_143`) of every tally: 267
// frames in three segments, one like from frame 2, two from 50, three from
// 139, each holding on its last frame (48, 137, 267; the drawn timeline holds
// frames 1, 49 and 138 as well). Each like rings `likeses` as it appears,
// whatever the level's effects switch says: each segment makes its own sound
// object on its first frame and plays it again for its later likes.
#pragma once

#include "platform/clip.h"
#include "platform/sound.h"

namespace shell {
class Anasahne;
}

namespace platform {
class Library;
}

namespace results {

class LikeClip : public platform::MovieClip {
 public:
  static constexpr const char* kClass = "begenmeanim_143";
  static constexpr int kFrames = 267;

  explicit LikeClip(shell::Anasahne& root);
  // The first frame of the segment of one, two or three likes.
  static int segmentStart(int likes);
  // The frame on which that segment holds.
  static int segmentEnd(int likes);

  platform::Sound seslike, seslike2, seslike3;

 private:
  shell::Anasahne& root_;
};

}  // namespace results
