/*
 * Gives the library a factory for the rating clip and for each level's tally; the lambdas hold
 * `root` by reference, so it must outlive every creation through them.
 */
#include "results/install.h"

#include <memory>

#include "levels/frame/level_table.h"
#include "platform/library.h"
#include "results/like_clip.h"
#include "results/tally.h"

void install_results(platform::Library& library, shell::Anasahne& root) {
  library.register_class(results::LikeClip::kClass, [&root] { return std::make_shared<results::LikeClip>(root); });
  library.register_class(levels::level_row(1)->tally_class,
                         [&root] { return std::make_shared<results::FirstLevelTally>(root); });
  // `n` is captured by value, since a factory may run after the loop has ended.
  for (int n = 2; n <= 8; ++n)
    library.register_class(levels::level_row(n)->tally_class,
                           [&root, n] { return std::make_shared<results::ScoreTally>(root, n); });
}
