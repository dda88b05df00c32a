/*
 * Writes the hint's text in the root's language and lets a press on its close button hide it.
 */
#include "levels/runner/stone_hint.h"

#include "platform/find.h"
#include "shell/anasahne.h"

namespace levels::runner {

void StoneHint::setup() {
  if (auto cik = getChildByName("cik"))
    cik->on(platform::PointerKind::Down, [this](const platform::PointerEvent&) { bic(); });
  platform::setText(*this, "metin_txt", root_.english() ? kEnglish : kTurkish);
}

}  // namespace levels::runner
