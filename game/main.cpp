// The fairy game: `fairy` opens the window; `fairy --headless --script FILE`
// plays a scenario on the virtual clock (see --help).
#include "game/game.h"
#include "platform/app.h"

int main(int argc, char** argv) { return platform::run_app(argc, argv, shell::game_hooks()); }
