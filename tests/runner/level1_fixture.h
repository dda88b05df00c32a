// Level 1 on a real stage with the game's drawn symbols, the root, the advert
// stand-in and headless sounds; the clock moves only when a test moves it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/frame/install.h"
#include "levels/runner/install.h"
#include "levels/runner/level1.h"
#include "platform/library.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "shell/anasahne.h"
#include "shell/banner.h"
#include "support/game_world.h"
#include "support/probes.h"

namespace runnertest {

using levels::SceneState;
using levels::runner::Level1;

inline constexpr const char* kTester = "tester";

struct Level1Fixture : ::testing::Test, testsupport::GameWorld {
  Level1* level = nullptr;

  void SetUp() override {
    buildWorld(R"(<object name="o1l1" class="o1level1_75" scenes="4"/>
        <object name="o1l2" class="plain" scenes="5"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>)",
               kTester, [this](shell::Anasahne& r) {
                 install_level_frame(library, r);
                 install_runner(library, r);
               });
    for (const char* c : {"o1level1_75", "lumohareket_98", "tasmesaji_153", "haremc_runner"})
      ASSERT_TRUE(library.has(c)) << c;
    root->gotoScene(4);
    level = root->childAs<Level1>("o1l1").get();
    ASSERT_NE(level, nullptr);
  }

  void TearDown() override { tearDownWorld(); }

  platform::DisplayPtr at(const std::string& path) const { return level->find(path); }
  platform::MovieClip& fairy() const { return *level->fairy(); }
  double x(const std::string& path) const { return at(path)->x; }
  bool shown(const std::string& path) const { return testsupport::visible_at(*level, path); }
  std::string text(const std::string& path) const { return testsupport::field_text(*level, path); }
  // A pointer event at the centre of a part of the level, as the stage sends it.
  void press(const std::string& path, int pointer = 1) {
    ASSERT_TRUE(testsupport::tap_at(stage, *level, path, pointer)) << path;
  }
  void moveOnto(const std::string& path, int pointer = 1) {
    platform::Point c = at(path)->stageBounds().centre();
    stage.pointerMove(pointer, c.x, c.y);
  }
  void moveAway(int pointer = 1) { stage.pointerMove(pointer, 400, 240); }
  void ticks(int n) { stage.advanceBy(25.0 * n); }
  void started() {
    press("startbtn.basla");
    ASSERT_EQ(level->state(), SceneState::sceneRunning);
  }
  // Puts a stone (or the crow) of the stone row right on the fairy.
  void onFairy(const std::string& stone) {
    auto row = at("taslardizimc");
    auto s = row->getChildByName(stone);
    auto box = fairy().find("lumok")->stageBounds();
    row->x = box.x + box.w / 2 - s->x - 5;
  }
  int played(const char* sound) const { return sounds->played(sound).plays; }
};

}  // namespace runnertest
