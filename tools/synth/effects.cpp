// The game's sound effects, one recipe each. They are short, soft-edged and
// bright rather than loud: the players are children.
#include <cmath>

#include "tools/synth/dsp.h"
#include "tools/synth/instrument.h"
#include "tools/synth/recipes.h"

namespace synth {

namespace {

template <class F>
Wave render(double secs, F&& f) {
  Wave w = Wave::silence(secs);
  for (std::size_t n = 0; n < w.frames(); ++n) w.data[n] = f(static_cast<double>(n) / kRate);
  return w;
}

// Every effect ends here: no DC, a consistent level, and ends that start and
// stop at zero so nothing clicks.
Wave finish(Wave w, float peak) {
  HighPass hp;
  for (float& s : w.data) s = hp.next(s, 25.0);
  normalise(w, peak);
  fade_ends(w, 0.001, 0.002);
  return w;
}

Instrument bell(double decay, double release) {
  return {.partials = {{1.0, 1.0f, 0.0}, {2.0, 0.35f, 3.0}, {2.76, 0.18f, 6.0}, {5.4, 0.06f, 12.0}},
          .env = {0.002, decay, 0.0, release}};
}

// Pick-up: a quick rising sparkle of bells over a breath of shimmer.
Wave toplamases() {
  Wave w = Wave::silence(0.5);
  const Instrument b = bell(0.12, 0.05);
  const double notes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
  for (int i = 0; i < 4; ++i) play_note(w, b, 0.045 * i, 0.3, midi_hz(notes[i]), 1.0f - 0.12f * i);
  Noise noise(11);
  Svf bp;
  for (std::size_t n = 0; n < w.frames(); ++n) {
    const double t = static_cast<double>(n) / kRate;
    w.data[n] += 0.25f * bp.next(noise.next(), 9000.0, 2.0).band * static_cast<float>(std::exp(-t / 0.09));
  }
  return finish(std::move(w), 0.7f);
}

// Life lost: a soft thud and a small falling "oh".
Wave dusmeses() {
  Osc body(Shape::sine);
  Noise noise(23);
  LowPass lp;
  Wave w = render(0.6, [&](double t) {
    const float thud = body.next(sweep(150.0, 50.0, t, 0.15)) * static_cast<float>(std::exp(-t / 0.12));
    const float hit = lp.next(noise.next(), 600.0) * static_cast<float>(std::exp(-t / 0.04));
    return thud + 1.5f * hit;
  });
  const Instrument oh{
      .partials = {{1.0, 1.0f, 0.0, Shape::triangle}}, .env = {0.01, 0.2, 0.4, 0.08}, .lowpass_hz = 1200.0};
  play_note(w, oh, 0.10, 0.12, midi_hz(67), 0.35f);  // G4
  play_note(w, oh, 0.26, 0.20, midi_hz(62), 0.35f);  // D4
  return finish(std::move(w), 0.7f);
}

// Jump: a springy boing, rising with a wobble.
Wave ziplamases() {
  Osc tri(Shape::triangle), sine(Shape::sine);
  const Adsr env{0.005, 0.12, 0.0, 0.08};
  return finish(render(0.3,
                       [&](double t) {
                         const double wobble = 1.0 + 0.04 * std::sin(2.0 * kPi * 18.0 * t) * std::min(1.0, t / 0.1);
                         const double f = sweep(220.0, 660.0, t, 0.18) * wobble;
                         return env.at(t, 0.2) * (0.7f * tri.next(f) + 0.5f * sine.next(f * 2.0));
                       }),
                0.65f);
}

// Magic beam: a quick falling "pew" with a little buzz.
Wave lazer() {
  Osc sq(Shape::square), sine(Shape::sine);
  LowPass lp;
  const Adsr env{0.003, 0.1, 0.0, 0.06};
  return finish(render(0.28,
                       [&](double t) {
                         const double f = sweep(1600.0, 220.0, t, 0.25) * (1.0 + 0.02 * std::sin(2.0 * kPi * 40.0 * t));
                         const float v = lp.next(0.6f * sq.next(f), 3500.0) + 0.4f * sine.next(f * 2.0);
                         return env.at(t, 0.22) * v;
                       }),
                0.6f);
}

// Crow: two raspy caws, a saw through two vowel formants.
Wave kargases() {
  Wave w = Wave::silence(0.72);
  Noise jitter(31), rasp(37);
  for (double at : {0.0, 0.34}) {
    Osc saw(Shape::saw);
    Svf f1, f2, fr;
    LowPass wander;
    const Adsr env{0.015, 0.3, 0.8, 0.06};
    const auto first = static_cast<std::size_t>(std::lround(at * kRate));
    for (std::size_t n = 0; n < static_cast<std::size_t>(0.3 * kRate); ++n) {
      const double t = static_cast<double>(n) / kRate;
      const double f0 = sweep(620.0, 470.0, t, 0.22) * (1.0 + 0.03 * wander.next(jitter.next(), 60.0) * 8.0);
      const float src = saw.next(f0);
      const float voice = f1.next(src, 1100.0, 5.0).band + 0.7f * f2.next(src, 1750.0, 6.0).band;
      const float noise = fr.next(rasp.next(), 1400.0, 2.0).band;
      w.mix(first + n, env.at(t, 0.22) * (voice + 0.5f * noise));
    }
  }
  return finish(std::move(w), 0.6f);
}

// Tally tick: a short bright blip, well under the 50 ms between points.
Wave sayacses() {
  Osc a(Shape::sine), b(Shape::sine);
  Noise noise(41);
  HighPass hp;
  return finish(render(0.035,
                       [&](double t) {
                         const float tone =
                             (a.next(2400.0) + 0.4f * b.next(3600.0)) * static_cast<float>(std::exp(-t / 0.008));
                         const float click = hp.next(noise.next(), 3000.0) * static_cast<float>(std::exp(-t / 0.002));
                         return std::min(1.0f, static_cast<float>(t / 0.0005)) * (tone + 0.3f * click);
                       }),
                0.45f);
}

// Like: a bright major chime, the notes struck one after another.
Wave likeses() {
  Wave w = Wave::silence(1.1);
  const Instrument b = bell(0.45, 0.3);
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) play_note(w, b, 0.035 * i, 0.75, midi_hz(notes[i]), 1.0f - 0.1f * i);
  return finish(std::move(w), 0.7f);
}

// Stone breaking: a low rumble with a few crunchy bits flying off.
Wave kirik() {
  Noise noise(53), grains(59);
  Osc low(Shape::sine);
  LowPass lp;
  Svf crunch;
  // Crackle grains at fixed, seeded moments in the first 0.3 s.
  double grain_at[6];
  for (double& g : grain_at) g = 0.3 * (grains.next() * 0.5 + 0.5);
  return finish(
      render(0.7,
             [&](double t) {
               const float rumble =
                   lp.next(noise.next(), sweep(1500.0, 200.0, t, 0.5)) * static_cast<float>(std::exp(-t / 0.2));
               const float boom = low.next(sweep(90.0, 40.0, t, 0.4)) * static_cast<float>(std::exp(-t / 0.25));
               float crack = 0.0f;
               for (double g : grain_at)
                 if (t >= g) crack += static_cast<float>(std::exp(-(t - g) / 0.006));
               const float bits = crunch.next(noise.next(), 2200.0, 3.0).band * crack;
               return std::min(1.0f, static_cast<float>(t / 0.003)) * (1.6f * rumble + 0.8f * boom + 0.5f * bits);
             }),
      0.7f);
}

// Poison mushroom: a wobbly, falling "wah-wah".
Wave zmantarses() {
  Osc tri(Shape::triangle), sq(Shape::square);
  LowPass lp;
  const Adsr env{0.01, 0.3, 0.6, 0.1};
  return finish(render(0.6,
                       [&](double t) {
                         const double f =
                             sweep(520.0, 180.0, t, 0.5) * std::pow(2.0, 0.07 * std::sin(2.0 * kPi * 9.0 * t));
                         return env.at(t, 0.5) * lp.next(tri.next(f) + 0.25f * sq.next(f * 0.5), 1500.0);
                       }),
                0.6f);
}

// Goblin gone: a cartoon poof with a falling squeak.
Wave goblindie() {
  Noise noise(61);
  Svf bp;
  Osc squeak(Shape::sine);
  return finish(
      render(0.45,
             [&](double t) {
               const float poof = bp.next(noise.next(), 1200.0, 1.5).band * static_cast<float>(std::exp(-t / 0.08));
               const float sq = squeak.next(sweep(1200.0, 300.0, t, 0.25)) * static_cast<float>(std::exp(-t / 0.15));
               return std::min(1.0f, static_cast<float>(t / 0.002)) * (1.2f * poof + 0.5f * sq);
             }),
      0.65f);
}

// Dragon's roar: a rough, low growl that swells and settles, under a second
// because it repeats about once a second while the dragon comes in.
Wave ejdergirisses() {
  Osc saw(Shape::saw), saw2(Shape::saw, 1, 0.3);
  Noise rough(71), breath(73);
  LowPass grit, lp;
  Svf air;
  const Adsr env{0.08, 0.4, 0.6, 0.25};
  return finish(render(0.85,
                       [&](double t) {
                         const double f = t < 0.3 ? sweep(70.0, 95.0, t, 0.3) : sweep(95.0, 60.0, t - 0.3, 0.5);
                         const float am = 1.0f + 0.6f * grit.next(rough.next(), 40.0) * 6.0f;
                         const float growl = lp.next((saw.next(f) + 0.6f * saw2.next(f * 1.01)) * am, 900.0);
                         const float puff = air.next(breath.next(), 500.0, 1.0).band;
                         return env.at(t, 0.6) * (growl + 0.5f * puff);
                       }),
                0.7f);
}

// Dragon's defeat: a long falling groan with a cartoon whistle down.
Wave ejderdeth() {
  Osc saw(Shape::saw), whistle(Shape::sine);
  LowPass lp;
  const Adsr env{0.03, 0.6, 0.5, 0.3};
  return finish(render(1.3,
                       [&](double t) {
                         const double f =
                             sweep(180.0, 45.0, t, 1.1) * std::pow(2.0, 0.05 * std::sin(2.0 * kPi * 5.0 * t));
                         const float groan = lp.next(saw.next(f), sweep(1400.0, 300.0, t, 1.0));
                         const float down = whistle.next(sweep(700.0, 150.0, t, 1.0)) * 0.25f;
                         return env.at(t, 1.0) * (groan + down);
                       }),
                0.7f);
}

}  // namespace

const std::vector<Recipe>& effect_recipes() {
  static const std::vector<Recipe> table = {
      {"toplamases", toplamases},
      {"dusmeses", dusmeses},
      {"ziplamases", ziplamases},
      {"lazer", lazer},
      {"kargases", kargases},
      {"sayacses", sayacses},
      {"likeses", likeses},
      {"kirik", kirik},
      {"zmantarses", zmantarses},
      {"goblindie", goblindie},
      {"ejdergirisses", ejdergirisses},
      {"ejderdeth", ejderdeth},
  };
  return table;
}

}  // namespace synth
