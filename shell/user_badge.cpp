/*
 * Copies the root's nickname into the badge's text at set-up; a later change needs another write.
 */
#include "shell/user_badge.h"

#include "platform/find.h"
#include "platform/library.h"

namespace shell {

void UserBadge::setup() { platform::setText(*this, "user_txt", root_.kulad); }

void register_user_badge(platform::Library& library, Anasahne& root) {
  library.register_class(UserBadge::kClass, [&root] { return std::make_shared<UserBadge>(root); });
}

}  // namespace shell
