// The whole game on a stage of the test's own, as the program builds it, with
// no server that answers: the test moves the scenes itself.
#pragma once

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/app.h"
#include "platform/launch.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "shell/anasahne.h"

namespace testsupport {

struct WholeGame : ::testing::Test {
  platform::Stage stage{800, 480};
  platform::Library library;
  platform::GameRoot game;

  void build(platform::LaunchOptions::Consent consent = platform::LaunchOptions::Consent::Given) {
    if (!library.has("acilis_1")) {
      ASSERT_GT(library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols"), 0);
    }
    platform::LaunchOptions o = platform::default_launch(shell::game_hooks().launch);
    o.headless = true;
    o.server_url = "http://127.0.0.1:9/";  // nothing answers there
    o.assets = FAIRY_SOURCE_DIR "/assets";
    o.consent = consent;
    // Boot's waiting lines are not what these tests look at.
    ::testing::internal::CaptureStderr();
    game = shell::build_game(stage, library, o);
    ASSERT_TRUE(game.root);
  }
  void TearDown() override { drop(); }
  // The run is over; build() may start a new one.
  void drop() {
    if (game.root) {
      ::testing::internal::GetCapturedStderr();
      game.root->dispose();
    }
    if (game.shutdown) game.shutdown();
    game = platform::GameRoot{};
  }
  shell::Anasahne& root() { return static_cast<shell::Anasahne&>(*game.root); }
};

}  // namespace testsupport
