#include "results/like_clip.h"

#include <algorithm>

#include "results/sound_object.h"

namespace results {
namespace {

struct Segment {
  int start;     // the first like appears and rings here
  int later[2];  // the frames of the further likes (0: none)
  int end;       // holds here
};

constexpr Segment kSegments[3] = {
    {.start = 2, .later = {0, 0}, .end = 48},
    {.start = 50, .later = {98, 0}, .end = 137},
    {.start = 139, .later = {187, 228}, .end = 267},
};

}  // namespace

int LikeClip::segmentStart(int likes) { return kSegments[std::clamp(likes, 1, 3) - 1].start; }
int LikeClip::segmentEnd(int likes) { return kSegments[std::clamp(likes, 1, 3) - 1].end; }

LikeClip::LikeClip(shell::Anasahne& root) : root_(root) {
  platform::Sound* fields[3] = {&seslike, &seslike2, &seslike3};
  for (int i = 0; i < 3; ++i) {
    const Segment& seg = kSegments[i];
    platform::Sound* sound = fields[i];
    addFrameScript(seg.start, [this, sound] {
      *sound = library_sound(root_, "likeses");
      sound->play();
    });
    for (int f : seg.later)
      if (f) addFrameScript(f, [sound] { sound->play(); });
    // The segment ends here even if a timeline were drawn without its hold.
    addFrameScript(seg.end, [this] { stop(); });
  }
}

}  // namespace results
