// The user badge `usermc` (class `usermc_54`): the nickname `kulad` in its
// text field `user_txt`. One object across scenes 2 to 12 and 15; it copies
// `kulad` when it is created, and the root renews it on the scenes that ask.
#pragma once

#include "platform/clip.h"
#include "shell/anasahne.h"

namespace platform {
class Library;
}

namespace shell {

class UserBadge : public platform::Sprite, public Scripted {
 public:
  static constexpr const char* kClass = "usermc_54";
  explicit UserBadge(Anasahne& root) : root_(root) {}
  void setup() override;

 private:
  Anasahne& root_;
};

void register_user_badge(platform::Library& library, Anasahne& root);

}  // namespace shell
