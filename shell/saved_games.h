// Holds class KayitliOyun.
// Scene 3, saved games: its title by language and its way back to the main screen.
#pragma once

#include "platform/clip.h"
#include "shell/anasahne.h"

namespace platform {
class Library;
}

namespace shell {

class KayitliOyun : public platform::Sprite, public Scripted {
 public:
  static constexpr const char* kClass = "kayitlioyun_60";
  explicit KayitliOyun(Anasahne& root) : root_(root) {}
  void setup() override;

 private:
  Anasahne& root_;
};

void register_saved_games(platform::Library& library, Anasahne& root);

}  // namespace shell
