/*
 * Turns times and frequencies into samples, one call per sample at kRate. Noise, Osc and the
 * filters carry state between calls, so each voice needs its own objects, called in sample order
 * without gaps. Adsr, sweep and midi_hz keep nothing between calls and can be asked about any
 * moment.
 */
#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly; divided by 2^23 they span 0 to just under 2.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

namespace {

// Smooths the jump of a square or saw edge over one sample either side of it.
double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Osc::next(double hz) {
  const double dt = std::clamp(hz / kRate, 0.0, 0.5);
  const double p = phase_;
  double v = 0.0;
  switch (shape_) {
    case Shape::sine: v = std::sin(2.0 * kPi * p); break;
    case Shape::square: {
      v = p < 0.5 ? 1.0 : -1.0;
      v += poly_blep(p, dt);
      v -= poly_blep(std::fmod(p + 0.5, 1.0), dt);
      break;
    }
    case Shape::triangle: v = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p; break;
    case Shape::saw: v = 2.0 * p - 1.0 - poly_blep(p, dt); break;
    case Shape::noise: v = noise_.next(); break;
  }
  phase_ += dt;
  // One subtraction is enough because dt is clamped to at most half a cycle.
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(v);
}

float Adsr::at(double t, double hold) const {
  auto before_release = [this](double u) {
    if (u < 0.0) return 0.0;
    if (u < attack) return u / attack;
    return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
  };
  if (t < 0.0) return 0.0f;
  if (t < hold) return static_cast<float>(before_release(t));
  if (release <= 0.0 || t >= hold + release) return 0.0f;
  const double x = 1.0 - (t - hold) / release;
  // Release starts from the level reached at hold, even in mid-attack, so there is no jump.
  // Halfway through, x is 0.5 and a quarter of that level is left.
  return static_cast<float>(before_release(hold) * x * x);
}

double sweep(double from, double to, double t, double secs) {
  if (t >= secs) return to;
  if (t <= 0.0) return from;
  // Works on the ratio, so both ends must be nonzero and of the same sign.
  return from * std::pow(to / from, t / secs);
}

float LowPass::next(float x, double cutoff_hz) {
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoff_hz / kRate);
  y_ += static_cast<float>(a) * (x - y_);
  return y_;
}

float HighPass::next(float x, double cutoff_hz) {
  const double rc = 1.0 / (2.0 * kPi * cutoff_hz);
  const double dt = 1.0 / kRate;
  const float a = static_cast<float>(rc / (rc + dt));
  y_ = a * (y_ + x - x1_);
  x1_ = x;
  return y_;
}

Svf::Out Svf::next(float x, double cutoff_hz, double q) {
  // Capping the cutoff at a sixth of kRate keeps f at or below 2 sin(pi / 6) = 1.
  const float f = static_cast<float>(2.0 * std::sin(kPi * std::min(cutoff_hz, kRate / 6.0) / kRate));
  const float damp = static_cast<float>(1.0 / std::max(q, 0.5));
  low_ += f * band_;
  const float high = x - low_ - damp * band_;
  band_ += f * high;
  return {low_, band_};
}

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace synth
