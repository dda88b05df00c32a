// The fairy game: `fairy` opens the window; `fairy --headless --script FILE`
// plays a scenario on the virtual clock (see --help).
#include "platform/app.h"
#include "game/game.h"

int main(int argc, char** argv) {
  platform::GameHooks hooks;
  hooks.build = shell::build_game;
  hooks.title = "Perinin Yolculuğu";
  return platform::run_app(argc, argv, hooks);
}
