// A small text notation for the tunes, so a melody reads like a lead sheet:
//   melody: "E5:2 G5:1 | A5:2 r:1 |"    note name, octave, ':' length in beats; r = rest
//   chords: "C:3 | Am:3 | Dm:1.5 G7:1.5 |"  root, optional m (minor) and 7
// A bar line checks that the bar is full, so a slip in a recipe stops the build.
#pragma once

#include <string_view>
#include <vector>

namespace synth {

struct Note {
  double beat;   // start, counted from the start of the tune
  double beats;  // length
  int midi;
};

struct Chord {
  double beat;
  double beats;
  int root;                // MIDI note of the root in octave 3
  std::vector<int> tones;  // semitones above the root, root included
};

std::vector<Note> parse_melody(std::string_view text, int beats_per_bar);
std::vector<Chord> parse_chords(std::string_view text, int beats_per_bar);

// Total length in beats of a parsed line (the end of its last note or rest).
double line_beats(std::string_view text, int beats_per_bar);

}  // namespace synth
