// The synthesiser's building blocks: oscillators, envelopes, sweeps and filters.
// Everything runs at one sample rate and is deterministic: noise comes from a
// seeded generator of our own, so every build writes the same files.
#pragma once

#include <cstdint>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

enum class Shape { sine, square, triangle, saw, noise };

// White noise in [-1, 1): xorshift32, seeded.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 1) {}
  float next();

 private:
  std::uint32_t state_;
};

// A phase-accumulating oscillator: the frequency may change on every sample,
// which is how sweeps and vibrato are made. Square and saw are band-limited
// (polyBLEP) so high notes stay soft instead of buzzing.
class Osc {
 public:
  explicit Osc(Shape shape, std::uint32_t seed = 1, double phase = 0.0) : shape_(shape), phase_(phase), noise_(seed) {}
  float next(double hz);

 private:
  Shape shape_;
  double phase_;  // in cycles, [0, 1)
  Noise noise_;
};

// Attack (linear), decay (exponential towards sustain, `decay` is the time
// constant), hold until `hold` seconds, then a release that reaches exactly zero
// after `release` seconds: a note always ends in silence.
struct Adsr {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 1.0;
  double release = 0.05;

  float at(double t, double hold) const;
  double length(double hold) const { return hold + release; }
};

// Exponential glide from `from` to `to` over `secs`, then stays at `to`.
double sweep(double from, double to, double t, double secs);

// One-pole low-pass.
class LowPass {
 public:
  float next(float x, double cutoff_hz);

 private:
  float y_ = 0.0f;
};

// One-pole high-pass (also used to keep the mix free of DC).
class HighPass {
 public:
  float next(float x, double cutoff_hz);

 private:
  float x1_ = 0.0f;
  float y_ = 0.0f;
};

// State-variable filter: low-pass and band-pass outputs with a resonance.
class Svf {
 public:
  struct Out {
    float low;
    float band;
  };
  Out next(float x, double cutoff_hz, double q);

 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

// MIDI note number to Hz (69 = A4 = 440 Hz).
double midi_hz(double note);

}  // namespace synth
