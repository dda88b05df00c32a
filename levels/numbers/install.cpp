#include "levels/numbers/install.h"

#include "levels/numbers/hazards.h"
#include "levels/numbers/item_waves.h"
#include "levels/numbers/level7.h"
#include "levels/numbers/number_level.h"
#include "platform/library.h"

void install_numbers(platform::Library& library, shell::Anasahne& root) {
  (void)root;  // the levels reach the root through shell::anasahne() when they are shown
  using namespace levels::numbers;
  library.register_class("level5_200", [] { return std::make_shared<NumberLevel>(5); });
  library.register_class("level6_240", [] { return std::make_shared<NumberLevel>(6); });
  library.register_class(Level7::kClass, [] { return std::make_shared<Level7>(); });
  register_item_waves(library);
  register_hazards(library);
}
