// A small game world for tests: a real stage with the game's drawn symbols,
// the advert stand-in (consent given, so no form covers the stage), headless
// sounds, and the root on a scene table of the test's own. The clock moves
// only when a test moves it. Test fixtures inherit it next to ::testing::Test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "build_settings.h"
#include "platform/advert_stage.h"
#include "platform/adverts.h"
#include "platform/library.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/timer_scheduler.h"
#include "shell/anasahne.h"
#include "shell/banner.h"

namespace testsupport {

struct GameWorld {
  platform::Stage stage{800, 480};
  platform::Library library;
  platform::TimerScheduler clock;
  std::unique_ptr<platform::AdService> ads;
  std::unique_ptr<platform::StageAdDrawing> drawing;
  std::unique_ptr<platform::SoundLibrary> sounds;
  std::shared_ptr<shell::Anasahne> root;
  bool symbols_loaded = false;

  // May be called again after tearDownWorld() (for other advert settings).
  // `objects`: the <object> lines of the scene table (a plain `anaekran` on
  // scene 2 is always there). `tune` may change the services and the advert
  // settings before the root is made; `install` registers the parts' classes.
  void buildWorld(const std::string& objects, const std::string& test_nickname,
                  const std::function<void(shell::Anasahne&)>& install,
                  const std::function<void(shell::Services&, platform::AdSettings&)>& tune = {}) {
    stage.setFrameRate(40);
    if (!symbols_loaded) {
      ASSERT_GT(library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols"), 0);
      EXPECT_EQ(library.faults(), 0);
      symbols_loaded = true;
    }
    shell::register_banner(library);
    library.register_class("plain", [] { return platform::make<platform::Sprite>(); });
    shell::Services s;
    platform::AdSettings as;
    as.consent = platform::ConsentMode::given;
    as.reward_amount = build_settings::reward_amount;
    if (tune) tune(s, as);
    ads = std::make_unique<platform::AdService>(stage.inbox(), clock, as);
    drawing = std::make_unique<platform::StageAdDrawing>(stage, *ads);
    ads->set_drawing(drawing.get());
    if (!sounds) sounds = std::make_unique<platform::SoundLibrary>("/nonexistent", platform::AudioOutput::headless);
    shell::SceneTable table;
    ASSERT_TRUE(table.loadText(
        "<scenes><object name=\"anaekran\" class=\"plain\" scenes=\"2\"/>" + objects + "</scenes>", "test scenes"));
    s.stage = &stage;
    s.library = &library;
    s.ads = ads.get();
    s.sounds = sounds.get();
    s.scheduler = &clock;
    s.test_nickname = test_nickname;
    root = std::make_shared<shell::Anasahne>(s, table);
    stage.top()->addChild(root);
    if (install) install(*root);
    root->gotoScene(2);
  }

  // The root and its scene go before the services they use.
  void tearDownWorld() {
    if (root) {
      stage.top()->removeChild(root.get());
      root->dispose();
      root.reset();
    }
    drawing.reset();
    ads.reset();
  }
};

}  // namespace testsupport
