// A sound being made: float samples in [-1, 1], interleaved when stereo, and the
// 16-bit PCM WAV file it is written to.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace synth {

struct Wave {
  int channels = 1;
  std::vector<float> data;  // interleaved frames

  static Wave silence(double seconds, int channels = 1);
  static Wave frames_of(std::size_t frames, int channels);

  std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels); }
  float& at(std::size_t frame, int channel) { return data[frame * channels + channel]; }

  // Mixes a mono sample in at `frame` with an equal-power pan (-1 left, +1 right);
  // samples past the end are dropped.
  void mix(std::size_t frame, float v, float pan = 0.0f);
};

// Scales the whole wave so its loudest sample is `peak`.
void normalise(Wave& w, float peak);

// Removes any constant offset, channel by channel.
void remove_dc(Wave& w);

// Smooth fades over the first `in_secs` and the last `out_secs`, so the wave
// starts and ends at zero.
void fade_ends(Wave& w, double in_secs, double out_secs);

// Writes 16-bit PCM at the synthesiser's rate. On failure returns false and
// leaves a reason in `error`.
bool write_wav(const std::string& path, const Wave& w, std::string& error);

}  // namespace synth
