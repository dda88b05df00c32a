/*
 * Turns score text into timed notes and chords. One walker splits the text, keeps the running beat
 * and checks bar lines, while a callback from each parser gives the token its meaning. Rests move
 * the beat on without reaching the callback. A malformed token ends the process with a message, so
 * callers never receive a partial score.
 */
#include "tools/synth/score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace synth {

namespace {

[[noreturn]] void fail(std::string_view line, std::string_view token, const char* why) {
  // The views carry no terminating null, hence the explicit lengths; the line is cut to 60
  // characters.
  std::fprintf(stderr, "fairy-synth: bad score token '%.*s' (%s) in: %.*s\n", static_cast<int>(token.size()),
               token.data(), why, static_cast<int>(std::min<std::size_t>(line.size(), 60)), line.data());
  std::exit(1);
}

// Semitone of a note letter in C major, or -1.
int letter_semitone(char c) {
  switch (c) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

struct Token {
  std::string_view head;  // before ':'
  double beats;
};

// Walks the tokens of a line, checking bar lines; calls fn(token, start beat).
template <class Fn>
double walk(std::string_view line, int beats_per_bar, Fn fn) {
  double beat = 0.0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\n')) ++i;
    if (i >= line.size()) break;
    std::size_t j = i + 1;  // a bar line is a token of its own, spaced or not
    if (line[i] != '|')
      while (j < line.size() && line[j] != ' ' && line[j] != '\n' && line[j] != '|') ++j;
    const std::string_view tok = line.substr(i, j - i);
    i = j;
    if (tok == "|") {
      // Tests the running total from the start, not the distance from the previous bar line. In
      // three-beat bars, 6 beats make 2 bars and pass, while 7 make 2.33 and fail. The tolerance
      // absorbs rounding in fractional lengths.
      const double bars = beat / beats_per_bar;
      if (std::fabs(bars - std::round(bars)) > 1e-9) fail(line, tok, "bar not full");
      continue;
    }
    const std::size_t colon = tok.find(':');
    if (colon == std::string_view::npos) fail(line, tok, "no ':'");
    double beats = 0.0;
    const std::string_view num = tok.substr(colon + 1);
    const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), beats);
    // The number must fill the rest of the token, so "E5:2x" fails even though its 2 parses.
    if (ec != std::errc() || end != num.data() + num.size() || beats <= 0.0) fail(line, tok, "bad length");
    if (tok.substr(0, colon) != "r") fn(Token{tok.substr(0, colon), beats}, beat, line);  // rests only take time
    beat += beats;
  }
  return beat;
}

// Parses a note letter with an optional accidental; returns semitone and advances.
int pitch_class(std::string_view line, std::string_view head, std::size_t& k) {
  if (head.empty()) fail(line, head, "empty");
  int s = letter_semitone(head[0]);
  if (s < 0) fail(line, head, "not a note");
  k = 1;
  // The result does not wrap at the octave: Cb gives -1, so Cb5 becomes 12 * 6 - 1 = 71, the same
  // key as B4.
  if (k < head.size() && head[k] == 'b') {
    --s;
    ++k;
  } else if (k < head.size() && head[k] == '#') {
    ++s;
    ++k;
  }
  return s;
}

}  // namespace

std::vector<Note> parse_melody(std::string_view text, int beats_per_bar) {
  std::vector<Note> notes;
  walk(text, beats_per_bar, [&](Token t, double beat, std::string_view line) {
    std::size_t k = 0;
    const int s = pitch_class(line, t.head, k);
    // Exactly one character, the octave digit, may remain after the letter and accidental; testing
    // the size first keeps the index in range.
    if (k + 1 != t.head.size() || t.head[k] < '0' || t.head[k] > '8') fail(line, t.head, "bad octave");
    const int octave = t.head[k] - '0';
    // C4 is MIDI 60, so A5 gives 12 * 6 + 9 = 81.
    notes.push_back({beat, t.beats, 12 * (octave + 1) + s});
  });
  return notes;
}

std::vector<Chord> parse_chords(std::string_view text, int beats_per_bar) {
  std::vector<Chord> chords;
  walk(text, beats_per_bar, [&](Token t, double beat, std::string_view line) {
    std::size_t k = 0;
    const int s = pitch_class(line, t.head, k);
    const std::string_view kind = t.head.substr(k);
    std::vector<int> tones;
    if (kind == "") tones = {0, 4, 7};
    else if (kind == "m") tones = {0, 3, 7};
    else if (kind == "7") tones = {0, 4, 7, 10};
    else if (kind == "m7") tones = {0, 3, 7, 10};
    else if (kind == "sus4") tones = {0, 5, 7};
    else fail(line, t.head, "unknown chord");
    // 48 is C3, so G7 has root 55 and sounds 55, 59, 62 and 65 before a recipe transposes it.
    chords.push_back({beat, t.beats, 48 + s, std::move(tones)});
  });
  return chords;
}

// Only lengths and bar lines are checked here; note and chord names pass unread. Trailing rests
// count.
double line_beats(std::string_view text, int beats_per_bar) {
  return walk(text, beats_per_bar, [](Token, double, std::string_view) {});
}

}  // namespace synth
