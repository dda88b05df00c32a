// Level 3 or 4 on a real stage with the game's drawn symbols, the root, the
// advert stand-in and headless sounds; the clock moves only when a test moves
// it, and the random source is seeded, so every run is the same.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/frame/install.h"
#include "levels/stonefall/install.h"
#include "levels/stonefall/level3.h"
#include "levels/stonefall/level4.h"
#include "platform/advert_stage.h"
#include "platform/adverts.h"
#include "platform/library.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer_scheduler.h"
#include "shell/anasahne.h"
#include "shell/banner.h"

namespace stonetest {

using levels::SceneState;
using levels::stonefall::FallingObjects;
using levels::stonefall::StoneFairy;
using levels::stonefall::StoneLevel;

inline constexpr const char* kTester = "tester";
inline constexpr double kTick = 24;

struct StoneFixture : ::testing::Test {
  platform::Stage stage{800, 480};
  platform::Library library;
  platform::TimerScheduler clock;
  std::unique_ptr<platform::AdService> ads;
  std::unique_ptr<platform::StageAdDrawing> drawing;
  std::unique_ptr<platform::SoundLibrary> sounds;
  std::shared_ptr<shell::Anasahne> root;
  StoneLevel* level = nullptr;
  int number = 3;

  void SetUp() override {
    platform::seed_random(7);
    stage.setFrameRate(40);
    ASSERT_GT(library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols"), 0);
    EXPECT_EQ(library.faults(), 0);
    platform::AdSettings as;
    as.consent = platform::ConsentMode::given;
    ads = std::make_unique<platform::AdService>(stage.inbox(), clock, as);
    drawing = std::make_unique<platform::StageAdDrawing>(stage, *ads);
    ads->set_drawing(drawing.get());
    sounds = std::make_unique<platform::SoundLibrary>("/nonexistent", platform::AudioOutput::headless);
    shell::register_banner(library);
    library.register_class("plain", [] { return platform::make<platform::Sprite>(); });
    shell::SceneTable table;
    ASSERT_TRUE(table.loadText(R"(<scenes>
        <object name="anaekran" class="plain" scenes="2"/>
        <object name="level3" class="lev3_165" scenes="6"/>
        <object name="level4" class="level4_194" scenes="7"/>
        <object name="level5" class="plain" scenes="8"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>
      </scenes>)",
                               "stonefall test"));
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.ads = ads.get();
    s.sounds = sounds.get();
    s.scheduler = &clock;
    s.test_nickname = kTester;
    root = std::make_shared<shell::Anasahne>(s, table);
    stage.top()->addChild(root);
    install_level_frame(library, *root);
    install_stonefall(library, *root);
    root->gotoScene(2);
  }

  // Shows level 3 or 4.
  void enter(int n) {
    number = n;
    root->gotoScene(n + 3);
    level = root->childAs<StoneLevel>(n == 3 ? "level3" : "level4").get();
    ASSERT_NE(level, nullptr);
  }

  void TearDown() override {
    stage.top()->removeChild(root.get());
    root->dispose();
    root.reset();
    drawing.reset();
    ads.reset();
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
  bool shown(const std::string& path) const {
    auto o = at(path);
    return o && o->visible;
  }
  std::string text(const std::string& path) const {
    auto f = std::dynamic_pointer_cast<platform::TextField>(at(path));
    return f ? f->text() : "<missing " + path + ">";
  }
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
