// A playable voice for the tunes: a few partials over one envelope, an optional
// low-pass, vibrato and a pitch drop (for drums). One call plays one note.
#pragma once

#include <vector>

#include "tools/synth/dsp.h"
#include "tools/synth/wave.h"

namespace synth {

struct Partial {
  double ratio = 1.0;  // of the note's frequency
  float gain = 1.0f;
  double fade = 0.0;  // extra exponential decay per second: bright partials die first
  Shape shape = Shape::sine;
};

struct Instrument {
  std::vector<Partial> partials;
  Adsr env;
  double lowpass_hz = 0.0;  // 0: none
  double vibrato_hz = 0.0;
  double vibrato_cents = 0.0;
  double drop = 0.0;  // the pitch starts (1 + drop) times higher and falls to the note
  double drop_secs = 0.03;
  unsigned seed = 1;  // for noise partials
};

// Plays `hz` from `start` seconds, held for `hold` seconds, then released.
void play_note(Wave& out, const Instrument& in, double start, double hold, double hz, float gain, float pan = 0.0f);

}  // namespace synth
