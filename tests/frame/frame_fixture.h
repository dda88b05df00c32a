// A level scene on a real stage with the game's drawn symbols, the root, the
// advert stand-in on the stage's clock and headless sounds. The level is a
// minimal one of the tests' own: the frame with a counting game tick, the
// walker of its row and counters for every hook.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/frame/install.h"
#include "levels/frame/level_frame.h"
#include "levels/frame/tally.h"
#include "platform/advert_stage.h"
#include "platform/adverts.h"
#include "platform/library.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer_scheduler.h"
#include "shell/anasahne.h"
#include "shell/banner.h"
#include "support/game_world.h"

namespace frametest {

using levels::SceneState;

struct TestLevel : levels::LevelFrame {
  using LevelFrame::LevelFrame;
  int ticks = 0, starts = 0, continues = 0, restarts = 0, hits = 0, pauses = 0, resumes = 0, limits = 0, legs = 0;
  platform::TimerPtr tick;

  void layout() override {
    for (const auto& leg : row().walk) {
      if (!leg.clip || getChildByName(leg.clip)) continue;
      auto w = platform::make<platform::Sprite>();
      w->name = leg.clip;
      w->visible = false;
      addChild(w);
    }
    if (auto w = getChildByName(row().walk[0].clip)) {
      w->x = row().walk[0].dy != 0 ? 300 : (row().walk[0].dx > 0 ? 130 : 400);
      w->y = row().walk[0].dy != 0 ? 100 : 300;
    }
  }
  void makeTimers() override {
    tick = gameTimer(25, 0, [this] { ++ticks; });
  }
  void actorsAtStart() override { ++starts; }
  void actorsAtContinue() override { ++continues; }
  void actorsAtRestart() override { ++restarts; }
  void actorsAtHit() override { ++hits; }
  void actorsAtPause(bool paused) override { ++(paused ? pauses : resumes); }
  void actorsAtTimeLimit() override { ++limits; }
  void actorsAtWalkLeg(int leg) override {
    ++legs;
    // Level 8 hands the walk to the fairy carrying the book, at the book.
    if (leg == 0 && row().walk[1].clip) getChildByName(row().walk[1].clip)->x = 160;
  }
};

struct FrameFixture : ::testing::Test, testsupport::GameWorld {
  void SetUp() override { build(platform::AdFill::fill); }
  void TearDown() override { tearDownWorld(); }

  void build(platform::AdFill fill) {
    tearDownWorld();
    std::string xml;
    for (int n = 1; n <= 8; ++n) {
      const auto* row = levels::level_row(n);
      xml += std::string("<object name=\"") + row->instance + "\" class=\"test_level" + std::to_string(n) +
             "\" scenes=\"" + std::to_string(row->scene) + "\"/>";
    }
    xml += "<object name=\"mesajanamc\" class=\"mesajanamc_39\" scenes=\"2-11\" visible=\"0\"/>";
    buildWorld(
        xml, "",
        [this](shell::Anasahne& r) {
          install_level_frame(library, r);
          for (int n = 1; n <= 8; ++n) {
            const auto* row = levels::level_row(n);
            library.register_class("test_level" + std::to_string(n),
                                   [&r, row] { return std::make_shared<TestLevel>(r, *row); });
            // The tests count the frame's calls on a tally of their own.
            library.register_class(row->tally_class, [] { return std::make_shared<levels::PlaceholderTally>(); });
          }
        },
        [fill](shell::Services&, platform::AdSettings& as) { as.fill = fill; });
  }

  // Enters level n's scene and hands back its clip.
  TestLevel* enter(int n) {
    root->gotoScene(levels::level_row(n)->scene);
    return level();
  }
  TestLevel* level() const {
    for (int n = 1; n <= 8; ++n)
      if (auto l = root->childAs<TestLevel>(levels::level_row(n)->instance)) return l.get();
    return nullptr;
  }

  void tap(const std::string& path) {
    auto o = root->find(path);
    if (!o) o = stage.top()->find(path);
    ASSERT_TRUE(o) << path;
    platform::Point c = o->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerUp(1, c.x, c.y);
    stage.advanceBy(1);
  }
  bool shown(TestLevel* l, const std::string& path) const {
    auto o = l->find(path);
    return o && o->visible;
  }
  std::string text(TestLevel* l, const std::string& path) const {
    auto f = std::dynamic_pointer_cast<platform::TextField>(l->find(path));
    return f ? f->text() : "<missing " + path + ">";
  }
  // A hit with its notice, as a level's fall clip ends it.
  void loseLife(TestLevel* l) {
    ASSERT_TRUE(l->hit());
    l->notice();
  }
  int played(const char* sound) const { return sounds->played(sound).plays; }
};

}  // namespace frametest
