// The level's score tally, its child `puanhesap`: what the frame asks of it.
//
// The frame shows the tally at the end of the end walk and calls
// puanhesapf() once, with root `levels` already raised; the first end panel
// `levelsonu` shows right after, below the tally. Each level's tally class
// (`puanhesap_140`, `puanhesap2_164` ... `puanhesap8_316`) derives from Tally
// and is registered under its class name; until it is, the frame places the
// placeholder, which counts nothing and draws nothing.
#pragma once

#include "platform/clip.h"

namespace levels {

class LevelFrame;

class Tally : public platform::MovieClip {
 public:
  // Starts the count. Called once per reached goal.
  virtual void puanhesapf() = 0;

  // The level clip the tally sits in (null while it sits elsewhere). The
  // tally reads `seskis` (effects on at 0, for its tick sound) and
  // `ekzaman` (elapsed seconds) there.
  LevelFrame* level() const;
  // True while the level's sound effects are on.
  bool effectsOn() const;
};

class PlaceholderTally : public Tally {
 public:
  static constexpr const char* kClass = "frame_tally";
  void puanhesapf() override { ++calls; }
  int calls = 0;
};

}  // namespace levels
