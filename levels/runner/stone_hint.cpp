#include "levels/runner/stone_hint.h"

#include "platform/text.h"

namespace levels::runner {

void StoneHint::setup() {
  if (auto cik = getChildByName("cik"))
    cik->on(platform::PointerKind::Down, [this](const platform::PointerEvent&) { bic(); });
  if (auto t = std::dynamic_pointer_cast<platform::TextField>(getChildByName("metin_txt")))
    t->setText(root_.english() ? kEnglish : kTurkish);
}

}  // namespace levels::runner
