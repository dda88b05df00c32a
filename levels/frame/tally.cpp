/*
 * Finds the level around a tally; without one, its sound effects count as off.
 */
#include "levels/frame/tally.h"

#include "levels/frame/level_frame.h"

namespace levels {

LevelFrame* Tally::level() const { return dynamic_cast<LevelFrame*>(parent()); }

bool Tally::effectsOn() const {
  LevelFrame* l = level();
  return l && l->seskis == 0;
}

}  // namespace levels
