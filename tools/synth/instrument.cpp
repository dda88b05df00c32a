/*
 * Builds a note additively: a pitch bent by vibrato and drop drives one oscillator per partial,
 * and their sum passes through the filter and envelope. Oscillators and filter are made afresh in
 * each call, so overlapping notes share nothing but the wave they add to.
 */
#include "tools/synth/instrument.h"

#include <cmath>

namespace synth {

void play_note(Wave& out, const Instrument& in, double start, double hold, double hz, float gain, float pan) {
  std::vector<Osc> oscs;
  oscs.reserve(in.partials.size());
  // Each partial gets its own seed, so two noise partials do not share one.
  for (std::size_t i = 0; i < in.partials.size(); ++i)
    oscs.emplace_back(in.partials[i].shape, in.seed + static_cast<unsigned>(i) * 7919u);
  LowPass lp;
  const auto first = static_cast<std::size_t>(std::lround(start * kRate));
  const auto count = static_cast<std::size_t>(std::ceil(in.env.length(hold) * kRate));
  for (std::size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kRate;
    const float env = in.env.at(t, hold);
    double f = hz;
    if (in.vibrato_cents > 0.0)
      f *= std::pow(2.0, in.vibrato_cents / 1200.0 * std::sin(2.0 * kPi * in.vibrato_hz * t) * std::min(1.0, t * 4.0));
    // With drop 1.5 and drop_secs 0.04, a 90 Hz note starts at 225 Hz and is near 140 Hz after
    // 0.04 s.
    if (in.drop > 0.0) f *= 1.0 + in.drop * std::exp(-t / in.drop_secs);
    float v = 0.0f;
    for (std::size_t i = 0; i < oscs.size(); ++i) {
      const Partial& p = in.partials[i];
      float g = p.gain;
      if (p.fade > 0.0) g *= static_cast<float>(std::exp(-p.fade * t));
      v += g * oscs[i].next(f * p.ratio);
    }
    if (in.lowpass_hz > 0.0) v = lp.next(v, in.lowpass_hz);
    out.mix(first + n, v * env * gain, pan);
  }
}

}  // namespace synth
