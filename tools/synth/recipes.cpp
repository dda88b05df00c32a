/*
 * Searches the effects before the music, so an effect wins if both share a name.
 */
#include "tools/synth/recipes.h"

namespace synth {

const Recipe* find_recipe(std::string_view name) {
  for (const auto* table : {&effect_recipes(), &music_recipes()})
    for (const Recipe& r : *table)
      if (name == r.name) return &r;
  return nullptr;
}

}  // namespace synth
