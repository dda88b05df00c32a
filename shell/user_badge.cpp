#include "shell/user_badge.h"

#include "platform/find.h"
#include "platform/library.h"

namespace shell {

void UserBadge::setup() {
  platform::setText(*this, "user_txt", anasahne().kulad);
}

void register_user_badge(platform::Library& library) {
  library.register_class(UserBadge::kClass, [] { return std::make_shared<UserBadge>(); });
}

}  // namespace shell
