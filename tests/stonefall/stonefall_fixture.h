// Level 3 or 4 in the tests' small game world (the clock moves only when a
// test moves it), with the random source seeded, so every run is the same.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/frame/install.h"
#include "levels/frame/tally.h"
#include "levels/stonefall/install.h"
#include "levels/stonefall/level3.h"
#include "levels/stonefall/level4.h"
#include "platform/random.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "shell/anasahne.h"
#include "support/game_world.h"
#include "support/probes.h"

namespace stonetest {

using levels::SceneState;
using levels::stonefall::FallingObjects;
using levels::stonefall::StoneFairy;
using levels::stonefall::StoneLevel;

inline constexpr const char* kTester = "tester";
inline constexpr double kTick = 24;

struct StoneFixture : ::testing::Test, testsupport::GameWorld {
  StoneLevel* level = nullptr;
  int number = 3;

  void SetUp() override {
    platform::seed_random(7);
    buildWorld(R"(<object name="level3" class="lev3_165" scenes="6"/>
        <object name="level4" class="level4_194" scenes="7"/>
        <object name="level5" class="plain" scenes="8"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>)",
               kTester, [this](shell::Anasahne& r) {
                 install_level_frame(library, r);
                 install_stonefall(library, r);
                 for (int n : {3, 4})
                   library.register_class(levels::level_row(n)->tally_class,
                                          [] { return std::make_shared<levels::PlaceholderTally>(); });
               });
  }

  void TearDown() override { tearDownWorld(); }

  // Shows level 3 or 4.
  void enter(int n) {
    number = n;
    root->gotoScene(levels::level_row(n)->scene);
    level = root->childAs<StoneLevel>(levels::level_row(n)->instance).get();
    ASSERT_NE(level, nullptr);
  }

  platform::DisplayPtr at(const std::string& path) const { return level->find(path); }
  FallingObjects& box() const { return *level->container(); }
  platform::DisplayObject& stone(int n) const { return *box().stone(n); }
  platform::DisplayObject& star(int n) const { return *box().star(n); }
  platform::DisplayObject& stick() const { return *box().stick(); }
  StoneFairy& fairy() const { return *level->fairy(); }
  platform::MovieClip& clip(const std::string& path) const {
    return *std::dynamic_pointer_cast<platform::MovieClip>(at(path));
  }
  bool shown(const std::string& path) const { return testsupport::visible_at(*level, path); }
  std::string text(const std::string& path) const { return testsupport::field_text(*level, path); }
  void down(const std::string& path, int pointer = 1) {
    platform::Point c = at(path)->stageBounds().centre();
    stage.pointerDown(pointer, c.x, c.y);
  }
  void up(const std::string& path, int pointer = 1) {
    platform::Point c = at(path)->stageBounds().centre();
    stage.pointerUp(pointer, c.x, c.y);
  }
  void press(const std::string& path, int pointer = 1) {
    down(path, pointer);
    up(path, pointer);
  }
  void ticks(int n) { stage.advanceBy(kTick * n); }
  void started() {
    press("startbtn.basla");
    ASSERT_EQ(level->state(), SceneState::sceneRunning);
  }
  // Everything of the wave out of the fairy's way (it goes on falling there).
  void clearWave() {
    for (int n = 1; n <= 9; ++n) stone(n).x = -1000;
    for (int n = 1; n <= 6; ++n) star(n).x = -1000;
    stick().x = -1000;
  }
  // Started, with nothing of the first wave in the way.
  void playing() {
    started();
    clearWave();
  }
  // Puts stone n on the flying beam's hit box.
  void onBeam(int n, int beam) {
    auto ic = at("isinmc" + std::to_string(beam) + ".ates.ic")->stageBounds().centre();
    stone(n).x = ic.x - 30;
    stone(n).y = ic.y - 29;
  }
  // Puts an object of the container right over the fairy's hit box, at height y.
  void onFairy(platform::DisplayObject& o, double y = 395) {
    o.x = fairy().x - 20;
    o.y = y;
  }
  int played(const char* sound) const { return sounds->played(sound).plays; }
  int advertLoads() const {
    int n = 0;
    for (const auto& r : ads->requests())
      if (r.unit_id == "standin-rewarded") ++n;
    return n;
  }
  // Arms the fairy: a stick pickup caught in the next tick.
  void armed() {
    onFairy(stick(), 380);
    ticks(1);
    ASSERT_EQ(root->cubukac, 1);
    stick().x = -1000;  // fallen past her
  }
};

}  // namespace stonetest
