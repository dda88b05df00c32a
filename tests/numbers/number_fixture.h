// A number level on a real stage with the game's drawn symbols, the root, the
// advert stand-in and headless sounds; the clock moves only when a test moves it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/frame/install.h"
#include "levels/frame/tally.h"
#include "levels/numbers/install.h"
#include "levels/numbers/level7.h"
#include "levels/numbers/number_level.h"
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
#include "support/game_world.h"
#include "support/probes.h"

namespace numberstest {

using levels::SceneState;
using levels::numbers::Level7;
using levels::numbers::NumberLevel;

inline constexpr const char* kTester = "tester";

struct NumberFixture : ::testing::Test, testsupport::GameWorld {
  NumberLevel* level = nullptr;

  void SetUp() override {
    platform::seed_random(5);
    buildWorld(R"(<object name="level5" class="level5_200" scenes="8"/>
        <object name="level6" class="level6_240" scenes="9"/>
        <object name="level7" class="level7_250" scenes="10"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>)",
               kTester, [this](shell::Anasahne& r) {
                 install_level_frame(library, r);
                 install_numbers(library, r);
                 for (int n = 5; n <= 7; ++n)
                   library.register_class(levels::level_row(n)->tally_class,
                                          [] { return std::make_shared<levels::PlaceholderTally>(); });
               });
  }

  void TearDown() override { tearDownWorld(); }

  // Enters level n (5, 6 or 7) as a player in normal progression.
  void enter(int n) {
    root->levels = n;
    root->gotoScene(levels::level_row(n)->scene);
    level = root->childAs<NumberLevel>(levels::level_row(n)->instance).get();
    ASSERT_NE(level, nullptr);
  }
  Level7* level7() const { return dynamic_cast<Level7*>(level); }

  platform::DisplayPtr at(const std::string& path) const { return level->find(path); }
  platform::MovieClip& fairy() const { return *level->fairy(); }
  bool shown(const std::string& path) const { return testsupport::visible_at(*level, path); }
  std::string text(const std::string& path) const { return testsupport::field_text(*level, path); }
  void press(const std::string& path, int pointer = 1) {
    ASSERT_TRUE(testsupport::tap_at(stage, *level, path, pointer)) << path;
  }
  void started() {
    press("startbtn.basla");
    if (level7()) press("tablolevel5.tablo.cik");
    ASSERT_EQ(level->state(), SceneState::sceneRunning);
  }
  // One main tick: 24 ms.
  void tick(int n = 1) { stage.advanceBy(24.0 * n); }
  // Puts a part of the level (by its stage centre) onto the fairy.
  void onFairy(const std::string& path) {
    auto o = at(path);
    platform::Point want = fairy().stageBounds().centre();
    platform::Point now = o->stageBounds().centre();
    o->x += want.x - now.x;
    o->y += want.y - now.y;
  }
  // A live number item of the field with its hit box on the fairy.
  void itemOnFairy(const std::string& slot) {
    auto* it = level->field()->item(slot);
    ASSERT_TRUE(it) << slot;
    it->popUp();
    auto box = it->getChildByName("ic");
    platform::Point want = fairy().stageBounds().centre();
    platform::Point now = box->stageBounds().centre();
    it->x += want.x - now.x;
    it->y += want.y - now.y;
  }
  // Parks every item, object and stone, and both bats at rest: a quiet field.
  void clearField() {
    for (const char* s : {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "armut", "elma", "cilek", "muz", "mantar",
                          "radyo", "makas", "kalem", "zmantar", "asa"})
      if (auto o = at(std::string("countmc.") + s)) levels::numbers::park(*o);
    if (auto* s = level->stones()) s->parkAll();
    root->degl5 = 0;  // no wave in progress: nothing is drawn anew
  }
  int played(const char* sound) const { return sounds->played(sound).plays; }
};

}  // namespace numberstest
