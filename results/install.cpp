#include "results/install.h"

#include <memory>

#include "levels/frame/level_table.h"
#include "platform/library.h"
#include "results/like_clip.h"
#include "results/tally.h"

void install_results(platform::Library& library, shell::Anasahne& root) {
  (void)root;  // the tallies reach the root through shell::anasahne() when they count
  library.register_class(results::LikeClip::kClass, [] { return std::make_shared<results::LikeClip>(); });
  library.register_class(levels::level_row(1)->tally_class, [] { return std::make_shared<results::FirstLevelTally>(); });
  for (int n = 2; n <= 8; ++n)
    library.register_class(levels::level_row(n)->tally_class, [n] { return std::make_shared<results::ScoreTally>(n); });
}
