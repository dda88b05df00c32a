#include "levels/frame/install.h"

#include "levels/frame/level_frame.h"
#include "levels/frame/panels.h"
#include "levels/frame/tally.h"
#include "platform/library.h"
#include "shell/anasahne.h"

void install_level_frame(platform::Library& library, shell::Anasahne& root) {
  levels::register_panels(library, root);
  library.register_class(levels::PlaceholderTally::kClass, [] { return std::make_shared<levels::PlaceholderTally>(); });
  // Every level scene works with the frame and empty actors until its own
  // part registers a subclass under the same class name.
  for (int n = 1; n <= 8; ++n) {
    const levels::LevelRow* row = levels::level_row(n);
    library.register_class(row->class_name, [&root, row] { return std::make_shared<levels::LevelFrame>(root, *row); });
  }
  root.hooks.lifeLostNotice = [&root](int level) {
    if (auto frame = root.childAs<levels::LevelFrame>(levels::level_row(level)->instance)) frame->notice();
  };
}
