// The two tunes: the background waltz `fonmuzigi` that loops for as long as the
// music is on, and the dragon's entrance music `ejdermusics`, played once.
//
// The waltz loops without a click: it is a whole number of bars, every note of
// the last bar is shortened so its release ends before the bar does, the mix has
// no DC, and the first note starts from silence, so the last sample meets the
// first. The last bar keeps a beat of quiet as the breath before the tune
// starts again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/synth/dsp.h"
#include "tools/synth/instrument.h"
#include "tools/synth/recipes.h"
#include "tools/synth/score.h"
#include "tools/synth/tune.h"

namespace synth {

namespace {

// Plays a note, shortened if needed so that it has died away `margin` seconds
// before `total`.
void play_within(Wave& w, const Instrument& in, double start, double hold, double hz, float gain, float pan,
                 double total, double margin = 0.12) {
  const double latest = total - margin - in.env.release - start;
  if (latest <= 0.01) return;
  play_note(w, in, start, std::min(hold, latest), hz, gain, pan);
}

// A stereo echo that bounces between the ears; tails past the end are cut.
void echo(Wave& w, double delay_secs, float feedback, float wet) {
  const auto d = static_cast<std::size_t>(std::lround(delay_secs * kRate));
  std::vector<float> line(w.data.size(), 0.0f);
  for (std::size_t i = 0; i < w.frames(); ++i) {
    for (int c = 0; c < 2; ++c) {
      const float in = w.at(i, c);
      const float back = i >= d ? line[(i - d) * 2 + (1 - c)] : 0.0f;
      line[i * 2 + c] = in + feedback * back;
    }
  }
  for (std::size_t i = 0; i < w.frames(); ++i)
    for (int c = 0; c < 2; ++c)
      if (i >= d) w.at(i, c) += wet * line[(i - d) * 2 + (1 - c)];
}

// The chord sounding at `beat`, or nullptr.
const Chord* chord_at(const std::vector<Chord>& chords, double beat) {
  for (const Chord& c : chords)
    if (beat >= c.beat - 1e-9 && beat < c.beat + c.beats - 1e-9) return &c;
  return nullptr;
}

// ---- The background waltz, in C major -------------------------------------------

constexpr const char* kWaltzMelody =
    // A
    "E5:2 G5:1 | A5:2 G5:1 | F5:1 A5:1 C6:1 | B5:2 G5:1 | E5:2 G5:1 | C6:2 B5:1 | A5:1 G5:1 F5:1 | E5:3 |"
    // A, climbing
    "E5:1 G5:1 C6:1 | E6:2 D6:1 | C6:1 A5:1 F5:1 | D6:2 B5:1 | C6:1 G5:1 E5:1 | A5:1 C6:1 E6:1 |"
    "D6:1.5 C6:0.5 B5:1 | C6:3 |"
    // B
    "A5:1 C6:1 A5:1 | B5:1 D6:1 B5:1 | G5:1 B5:1 E6:1 | C6:2 A5:1 | F5:1 A5:1 D6:1 | D6:1 C6:1 B5:1 |"
    "C6:1 E5:1 G5:1 | B5:1 A5:1 G5:1 |"
    // B, answered
    "C6:2 A5:1 | D6:2 B5:1 | E6:1 D6:1 B5:1 | C6:2 E5:1 | F5:1 A5:1 D6:1 | B5:1.5 A5:0.5 G5:1 |"
    "E5:1 G5:1 C6:1 | D6:3 |"
    // A, and the breath before it starts again
    "E5:2 G5:1 | A5:2 G5:1 | F5:1 A5:1 C6:1 | B5:2 G5:1 | E5:2 G5:1 | C6:2 B5:1 | A5:1 G5:1 F5:1 | E5:1 r:2 |";

constexpr const char* kWaltzChords =
    "C:3 | Am:3 | F:3 | G:3 | C:3 | Am:3 | Dm:2 G7:1 | C:3 |"
    "C:3 | Am:3 | F:3 | G:3 | C:3 | Am:3 | Dm:2 G7:1 | C:3 |"
    "F:3 | G:3 | Em:3 | Am:3 | Dm:3 | G:3 | C:3 | G7:3 |"
    "F:3 | G:3 | Em:3 | Am:3 | Dm:3 | G:3 | C:3 | G7:3 |"
    "C:3 | Am:3 | F:3 | G:3 | C:3 | Am:3 | Dm:2 G7:1 | C:1 r:2 |";

Wave fonmuzigi() {
  using namespace tune;
  const int bpb = kBeatsPerBar;
  const double beat = static_cast<double>(kBeatFrames) / kRate;
  const double total = static_cast<double>(kBars) * kBarFrames / kRate;
  Wave w = Wave::frames_of(static_cast<std::size_t>(kBars) * kBarFrames, 2);
  const auto melody = parse_melody(kWaltzMelody, bpb);
  const auto chords = parse_chords(kWaltzChords, bpb);
  if (line_beats(kWaltzMelody, bpb) != kBars * bpb || line_beats(kWaltzChords, bpb) != kBars * bpb) {
    std::fprintf(stderr, "fairy-synth: the waltz is not %d bars long\n", kBars);
    std::exit(1);
  }

  const Instrument musicbox{.partials = {{1.0, 1.0f, 0.0}, {2.0, 0.3f, 2.0}, {3.0, 0.1f, 4.0}, {4.2, 0.03f, 9.0}},
                            .env = {0.004, 0.6, 0.0, 0.12}};
  const Instrument flute{.partials = {{1.0, 1.0f, 0.0}, {2.0, 0.15f, 0.0}},
                         .env = {0.06, 0.3, 0.7, 0.12},
                         .vibrato_hz = 5.0,
                         .vibrato_cents = 8.0};
  const Instrument bass{.partials = {{1.0, 1.0f, 0.0}, {2.0, 0.5f, 3.0, Shape::triangle}},
                        .env = {0.01, 0.4, 0.3, 0.1}};
  const Instrument harp{.partials = {{1.0, 1.0f, 0.0, Shape::triangle}, {2.0, 0.2f, 4.0}},
                        .env = {0.003, 0.25, 0.0, 0.08},
                        .lowpass_hz = 2500.0};
  const Instrument pad{.partials = {{1.0, 0.7f, 0.0}, {1.003, 0.5f, 0.0, Shape::triangle}},
                       .env = {0.4, 1.0, 0.8, 0.5},
                       .lowpass_hz = 1200.0};
  Instrument twinkle = musicbox;
  twinkle.env = {0.002, 0.25, 0.0, 0.08};

  for (const Note& n : melody) {
    const double at = n.beat * beat, hold = n.beats * beat;
    play_within(w, musicbox, at, hold, midi_hz(n.midi), 0.5f, 0.0f, total);
    play_within(w, flute, at, hold - 0.04, midi_hz(n.midi), 0.18f, 0.1f, total);
  }
  for (const Chord& c : chords) {
    // Oom: the bass on the chord's first beat.
    play_within(w, bass, c.beat * beat, std::min(c.beats, 1.0) * beat, midi_hz(c.root - 12), 0.45f, 0.0f, total);
    for (int t : c.tones)
      play_within(w, pad, c.beat * beat, c.beats * beat - 0.2, midi_hz(c.root + 12 + t), 0.05f, 0.3f, total);
  }
  for (int bar = 0; bar < kBars; ++bar) {
    // Pah-pah: the harp on beats two and three.
    for (int b = 1; b < bpb; ++b) {
      const Chord* c = chord_at(chords, bar * bpb + b);
      if (!c) continue;
      for (int t : c->tones)
        play_within(w, harp, (bar * bpb + b) * beat, 0.6 * beat, midi_hz(c->root + 12 + t), 0.1f, -0.35f, total);
    }
    // A twinkle every other bar in the second A and B: the chord, high and quick.
    const bool sparkle = (bar >= 8 && bar < 16) || (bar >= 24 && bar < 32);
    if (sparkle && bar % 2 == 1) {
      const Chord* c = chord_at(chords, bar * bpb + 2);
      for (std::size_t i = 0; c && i < 3; ++i)
        play_within(w, twinkle, (bar * bpb + 2 + 0.25 * static_cast<double>(i)) * beat, 0.2,
                    midi_hz(c->root + 36 + c->tones[i]), 0.12f, i % 2 ? -0.5f : 0.5f, total);
    }
  }
  echo(w, 0.375, 0.3f, 0.18f);
  remove_dc(w);
  normalise(w, 0.6f);
  fade_ends(w, 0.003, 0.1);
  return w;
}

// ---- The dragon's music, in D minor: brave, not frightening -----------------------

constexpr int kDragonBeatsPerBar = 4;
constexpr int kDragonBars = 16;

constexpr const char* kDragonMelody =
    "r:16 |"
    "D5:1.5 A4:0.5 D5:1 E5:1 | F5:2 E5:1 D5:1 | D5:1.5 C5:0.5 Bb4:1 C5:1 | E5:2 C#5:2 |"
    "G5:1.5 F5:0.5 E5:1 D5:1 | F5:1.5 E5:0.5 D5:1 A4:1 | Bb4:1 D5:1 F5:1 Bb5:1 | A5:3 r:1 |"
    "D5:1.5 A4:0.5 D5:1 F5:1 | F5:2 D5:1 Bb4:1 | A4:1 C#5:1 E5:1 G5:1 | D5:2 r:2 |";

constexpr const char* kDragonChords =
    "Dm:4 | Dm:4 | Bb:4 | C:4 | Dm:4 | Dm:4 | Bb:4 | A:4 |"
    "Gm:4 | Dm:4 | Bb:4 | A:4 | Dm:4 | Bb:4 | A7:4 | Dm:4 |";

Wave ejdermusics() {
  const int bpb = kDragonBeatsPerBar;
  const double beat = 0.5;
  const double total = kDragonBars * bpb * beat;
  Wave w = Wave::silence(total, 2);
  const auto melody = parse_melody(kDragonMelody, bpb);
  const auto chords = parse_chords(kDragonChords, bpb);

  const Instrument lead{.partials = {{1.0, 0.6f, 0.0, Shape::square}, {1.005, 0.4f, 0.0, Shape::saw}},
                        .env = {0.02, 0.3, 0.7, 0.1},
                        .lowpass_hz = 2200.0,
                        .vibrato_hz = 5.5,
                        .vibrato_cents = 12.0};
  const Instrument brass{.partials = {{1.0, 0.6f, 0.0, Shape::saw}, {1.006, 0.6f, 0.0, Shape::saw}},
                         .env = {0.03, 0.3, 0.6, 0.15},
                         .lowpass_hz = 1600.0};
  const Instrument bass{.partials = {{1.0, 1.0f, 0.0, Shape::square}, {1.0, 0.6f, 0.0}},
                        .env = {0.005, 0.12, 0.3, 0.05},
                        .lowpass_hz = 600.0};
  const Instrument tom{.partials = {{1.0, 1.0f, 0.0}}, .env = {0.002, 0.15, 0.0, 0.05}, .drop = 1.5, .drop_secs = 0.04};
  const Instrument snare{.partials = {{1.0, 1.0f, 0.0, Shape::noise}, {2.0, 0.4f, 20.0, Shape::triangle}},
                         .env = {0.001, 0.07, 0.0, 0.04},
                         .lowpass_hz = 4000.0,
                         .seed = 97};

  for (const Note& n : melody)
    play_within(w, lead, n.beat * beat, n.beats * beat - 0.03, midi_hz(n.midi), 0.22f, 0.1f, total);

  const int ostinato[8] = {0, 0, 12, 0, 7, 0, 12, 7};
  for (int bar = 0; bar < kDragonBars; ++bar) {
    const double b0 = bar * bpb;
    const Chord* c = chord_at(chords, b0);
    const bool last = bar == kDragonBars - 1;
    if (last) {
      play_within(w, bass, b0 * beat, 2.0 * beat, midi_hz(c->root - 12), 0.35f, 0.0f, total);
      for (int t : c->tones) play_within(w, brass, b0 * beat, 2.5 * beat, midi_hz(c->root + t), 0.09f, -0.2f, total);
      play_within(w, tom, b0 * beat, 0.1, 90.0, 0.6f, 0.0f, total);
      continue;
    }
    for (int e = 0; e < 8; ++e)
      play_within(w, bass, (b0 + 0.5 * e) * beat, 0.35 * beat, midi_hz(c->root - 12 + ostinato[e]), 0.3f, 0.0f, total);
    // Stabs: a long one on the first beat, a short push just before the fourth.
    for (int t : c->tones) {
      play_within(w, brass, b0 * beat, 1.5 * beat, midi_hz(c->root + t), 0.08f, -0.3f, total);
      play_within(w, brass, (b0 + 2.5) * beat, 0.5 * beat, midi_hz(c->root + 12 + t), 0.06f, 0.3f, total);
    }
    play_within(w, tom, b0 * beat, 0.1, 90.0, 0.6f, 0.0f, total);
    play_within(w, tom, (b0 + 2) * beat, 0.1, 110.0, 0.5f, 0.0f, total);
    play_within(w, tom, (b0 + 3.5) * beat, 0.08, 130.0, 0.35f, 0.0f, total);
    if (bar >= 4) {
      play_within(w, snare, (b0 + 1) * beat, 0.05, 200.0, 0.25f, 0.15f, total);
      play_within(w, snare, (b0 + 3) * beat, 0.05, 200.0, 0.25f, 0.15f, total);
    }
  }
  echo(w, 0.25, 0.2f, 0.12f);
  remove_dc(w);
  normalise(w, 0.65f);
  fade_ends(w, 0.003, 0.3);
  return w;
}

}  // namespace

const std::vector<Recipe>& music_recipes() {
  static const std::vector<Recipe> table = {{"fonmuzigi", fonmuzigi}, {"ejdermusics", ejdermusics}};
  return table;
}

}  // namespace synth
