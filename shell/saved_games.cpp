/*
 * Sets up the saved-games screen: the root's language decides which title and which home button
 * show, and a press on either button goes to scene 2.
 */
#include "shell/saved_games.h"

#include "platform/find.h"
#include "platform/library.h"

namespace shell {

void KayitliOyun::setup() {
  bool eng = root_.english();
  for (auto [part, shown] : {std::pair{"baslik_tr", !eng}, std::pair{"baslik_en", eng}, std::pair{"anaekran_btn", !eng},
                             std::pair{"mainmenu_btn", eng}})
    platform::setVisible(*this, part, shown);
  auto home = [this](const platform::PointerEvent&) { root_.gotoScene(2); };
  if (auto b = getChildByName("anaekran_btn")) b->on(platform::PointerKind::Down, home);
  if (auto b = getChildByName("mainmenu_btn")) b->on(platform::PointerKind::Down, home);
}

void register_saved_games(platform::Library& library, Anasahne& root) {
  // The factory captures the root by reference, so the root must outlive every clip made here.
  library.register_class(KayitliOyun::kClass, [&root] { return std::make_shared<KayitliOyun>(root); });
}

}  // namespace shell
