// The measure of the background tune: shared by its recipe and by the tests
// that check it loops without a seam (whole bars, end meeting start).
#pragma once

namespace synth::tune {

constexpr int kBeatFrames = 22050;  // 120 beats a minute at 44.1 kHz
constexpr int kBeatsPerBar = 3;     // a waltz
constexpr int kBarFrames = kBeatFrames * kBeatsPerBar;
constexpr int kBars = 40;  // one minute

}  // namespace synth::tune
