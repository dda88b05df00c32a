#include "shell/user_badge.h"

#include "platform/library.h"
#include "platform/text.h"

namespace shell {

void UserBadge::setup() {
  if (auto f = std::dynamic_pointer_cast<platform::TextField>(getChildByName("user_txt")))
    f->setText(root_.kulad);
}

void register_user_badge(platform::Library& library, Anasahne& root) {
  library.register_class(UserBadge::kClass, [&root] { return std::make_shared<UserBadge>(root); });
}

}  // namespace shell
