/*
 * Ties the class names of levels 5 to 7 and their clips to factories. Levels 5 and 6 share one
 * class and differ by the number passed in; level 7 has its own.
 */
#include "levels/numbers/install.h"

#include "levels/numbers/hazards.h"
#include "levels/numbers/item_waves.h"
#include "levels/numbers/level7.h"
#include "levels/numbers/number_level.h"
#include "platform/library.h"

void install_numbers(platform::Library& library, shell::Anasahne& root) {
  using namespace levels::numbers;
  library.register_class("level5_200", [&root] { return std::make_shared<NumberLevel>(root, 5); });
  library.register_class("level6_240", [&root] { return std::make_shared<NumberLevel>(root, 6); });
  library.register_class(Level7::kClass, [&root] { return std::make_shared<Level7>(root); });
  register_item_waves(library, root);
  register_hazards(library);
}
