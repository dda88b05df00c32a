/*
 * Places the stones, launches the bats and tests both against a box in stage coordinates. Each
 * clip finds its parts by child name, and a part that is absent is skipped or counts as no hit.
 */
#include "levels/numbers/hazards.h"

#include <string>

#include "levels/frame/random_range.h"
#include "levels/numbers/item_waves.h"
#include "platform/library.h"

namespace levels::numbers {

// Column n goes to stone n + 1: on level 7 `e1` gets x 70 and `e5` x 590, while `e6` and `e7` are
// left as they are.
void StoneField::engel5() {
  for (size_t n = 0; n < columns_.size(); ++n) {
    auto stone = getChildByName("e" + std::to_string(n + 1));
    if (!stone) continue;
    stone->x = columns_[n];
    stone->y = randomRange(110, 410);
  }
}

// Goes over all seven stones, however many columns the level has.
void StoneField::parkAll() {
  for (int n = 1; n <= kStones; ++n)
    if (auto stone = getChildByName("e" + std::to_string(n))) park(*stone);
}

bool StoneField::hits(const platform::Rect& box) const {
  for (int n = 1; n <= kStones; ++n)
    if (auto k = find("e" + std::to_string(n) + ".engelkutu"))
      if (k->hitTestRect(box)) return true;
  return false;
}

platform::MovieClip* BatLauncher::bat() const {
  return dynamic_cast<platform::MovieClip*>(getChildByName("yarasa").get());
}

void BatLauncher::launch() {
  if (auto* b = bat()) {
    // The height, 110 to 410 inclusive, is drawn before the flight starts.
    b->y = randomRange(110, 410);
    b->gotoAndPlay(2);
  }
}

void BatLauncher::atRest() {
  if (auto* b = bat()) b->gotoAndStop(1);
}

bool BatLauncher::hits(const platform::Rect& box) const {
  // The outer name is the flying clip, the inner one its hit box.
  auto k = find("yarasa.yarasa");
  return k && k->hitTestRect(box);
}

void register_hazards(platform::Library& library) {
  // Levels 5 and 6 share their six columns; level 7 has five.
  const std::vector<double> six{70, 190, 300, 420, 540, 620};
  const std::vector<double> five{70, 240, 330, 480, 590};
  library.register_class("taslarlevel5_211", [six] { return std::make_shared<StoneField>(six); });
  library.register_class("taslarlevel6_241", [six] { return std::make_shared<StoneField>(six); });
  library.register_class("taslarlevel7_254", [five] { return std::make_shared<StoneField>(five); });
  library.register_class("yarasahar_242", [] { return std::make_shared<BatLauncher>(); });
  library.register_class("yarasahar7_269", [] { return std::make_shared<BatLauncher>(); });
}

}  // namespace levels::numbers
