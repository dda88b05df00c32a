// The table of every sound the synthesiser can make, by the library name the
// game plays it under.
#pragma once

#include <string_view>
#include <vector>

#include "tools/synth/wave.h"

namespace synth {

struct Recipe {
  const char* name;
  Wave (*make)();
};

const std::vector<Recipe>& effect_recipes();  // effects.cpp
const std::vector<Recipe>& music_recipes();   // music.cpp

// The recipe for `name`, or nullptr.
const Recipe* find_recipe(std::string_view name);

}  // namespace synth
