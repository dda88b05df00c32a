/*
 * Holds the sample buffer, the passes that finish a mix, and the WAV writer. Mixing adds without
 * limiting, so samples may exceed 1 until normalise scales them. The passes depend on order:
 * remove_dc shifts the peak and so comes before normalise, and fade_ends comes last because a
 * later shift would lift the ends off zero.
 */
#include "tools/synth/wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "tools/synth/dsp.h"

namespace synth {

Wave Wave::silence(double seconds, int channels) {
  return frames_of(static_cast<std::size_t>(std::lround(seconds * kRate)), channels);
}

Wave Wave::frames_of(std::size_t frames, int channels) {
  Wave w;
  w.channels = channels;
  w.data.assign(frames * static_cast<std::size_t>(channels), 0.0f);
  return w;
}

void Wave::mix(std::size_t frame, float v, float pan) {
  if (frame >= frames()) return;
  if (channels == 1) {
    at(frame, 0) += v;
    return;
  }
  // Maps pan to an angle from 0 to a quarter turn. At the centre both gains are 0.707 * 1.414 = 1;
  // hard left gives 1.414 and 0, keeping the summed power equal.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * kPi;
  at(frame, 0) += static_cast<float>(v * std::cos(angle) * std::sqrt(2.0));
  at(frame, 1) += static_cast<float>(v * std::sin(angle) * std::sqrt(2.0));
}

void normalise(Wave& w, float peak) {
  float top = 0.0f;
  for (float s : w.data) top = std::max(top, std::fabs(s));
  // A silent wave stays as it is, which also avoids dividing by zero.
  if (top <= 0.0f) return;
  const float k = peak / top;
  for (float& s : w.data) s *= k;
}

void remove_dc(Wave& w) {
  const std::size_t n = w.frames();
  if (n == 0) return;
  for (int c = 0; c < w.channels; ++c) {
    // Summed in double, because a float total would lose small samples over a long wave.
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += w.at(i, c);
    const float mean = static_cast<float>(sum / static_cast<double>(n));
    for (std::size_t i = 0; i < n; ++i) w.at(i, c) -= mean;
  }
}

void fade_ends(Wave& w, double in_secs, double out_secs) {
  const std::size_t n = w.frames();
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double rest = static_cast<double>(n - 1 - i) / kRate;
    // The smaller ramp wins where the fades overlap in a short wave. Both lengths are divisors, so
    // they must be above zero.
    const double k = std::min({1.0, t / in_secs, rest / out_secs});
    const float g = static_cast<float>(std::sin(0.5 * kPi * k));
    for (int c = 0; c < w.channels; ++c) w.at(i, c) *= g;
  }
}

namespace {

void put16(std::ofstream& f, std::uint16_t v) {
  // Low byte first, as WAV requires, whatever the byte order of the host.
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}

void put32(std::ofstream& f, std::uint32_t v) {
  put16(f, static_cast<std::uint16_t>(v & 0xffff));
  put16(f, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool write_wav(const std::string& path, const Wave& w, std::string& error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot open for writing";
    return false;
  }
  const auto channels = static_cast<std::uint16_t>(w.channels);
  const auto bytes = static_cast<std::uint32_t>(w.data.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, channels);
  put32(f, kRate);
  put32(f, kRate * channels * 2u);
  put16(f, static_cast<std::uint16_t>(channels * 2));
  put16(f, 16);
  f.write("data", 4);
  put32(f, bytes);
  for (float s : w.data) {
    // Clamping comes first because 1.2 would scale to 39320 and wrap negative in 16 bits.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  // Stream errors stick, so one test covers the writes above.
  if (!f) {
    error = "write failed";
    return false;
  }
  return true;
}

}  // namespace synth
