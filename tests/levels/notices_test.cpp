// The life-lost notices of all eight levels: whatever came before (a pause
// lifts the curtain over everything), the panels that follow a hit stand
// above the curtain and their buttons take the player's taps.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "levels/dragon/install.h"
#include "levels/frame/install.h"
#include "levels/frame/level_frame.h"
#include "levels/frame/tally.h"
#include "levels/numbers/install.h"
#include "levels/runner/install.h"
#include "levels/stonefall/install.h"
#include "platform/random.h"
#include "platform/stage.h"
#include "shell/anasahne.h"
#include "support/game_world.h"

namespace levelstest {
namespace {

using levels::SceneState;

// How a level is set going after its start button, and what hurts its fairy.
struct Case {
  int level;
  const char* goes;        // pressed (or, for the runners' forward button, moved over) after start
  const char* hazard;      // moved so that its box lies on the fairy's
  const char* hazard_box;  // the hazard's hit box within it ("" : the hazard itself)
  const char* fairy_box;
};

const Case kCases[] = {
    {1, "ileri", "taslardizimc.en1", "", "lumo.lumok"},
    {2, "ileri", "tas.en1", "", "basamak.lumoic.lumok"},
    {3, "", "oyun3tas.tas1", "", "lumo3.kutu"},
    {4, "", "oyun3tas.tas1", "", "lumo3.kutu"},
    {5, "", "engel.e1", "engelkutu", "lumo5.ic"},
    {6, "", "engel.e1", "engelkutu", "lumo5.ic"},
    {7, "tablolevel5.tablo.cik", "engel.e1", "engelkutu", "lumo5.ic"},
    {8, "bas", "engelmc.e1", "engelkutu", "lumo8.lumok"},
};

void PrintTo(const Case& k, std::ostream* os) { *os << "level " << k.level; }

struct NoticesTest : ::testing::TestWithParam<Case>, testsupport::GameWorld {
  levels::LevelFrame* level = nullptr;

  void SetUp() override {
    platform::seed_random(18);
    std::string xml;
    for (int n = 1; n <= 8; ++n) {
      const auto* row = levels::level_row(n);
      xml += std::string("<object name=\"") + row->instance + "\" class=\"" + row->class_name + "\" scenes=\"" +
             std::to_string(row->scene) + "\"/>";
    }
    xml += R"(<object name="pass18" class="plain" scenes="18"/><object name="pass19" class="plain" scenes="19"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" visible="0"/>)";
    buildWorld(xml, "", [this](shell::Anasahne& r) {
      install_level_frame(library, r);
      install_runner(library, r);
      install_stonefall(library, r);
      install_numbers(library, r);
      install_dragon(library, r);
      for (int n = 1; n <= 8; ++n)
        library.register_class(levels::level_row(n)->tally_class,
                               [] { return std::make_shared<levels::PlaceholderTally>(); });
    });
  }
  void TearDown() override { tearDownWorld(); }

  void enter() {
    const auto* row = levels::level_row(GetParam().level);
    root->levels = GetParam().level;
    root->tmsj = 1;  // level 1's big-stone hint stays out of the way
    root->gotoScene(row->scene);
    level = root->childAs<levels::LevelFrame>(row->instance).get();
    ASSERT_NE(level, nullptr);
  }
  // A tap through the stage's ordinary dispatch: what lies on top there gets it.
  void tap(const std::string& path) {
    auto o = level->find(path);
    ASSERT_TRUE(o) << path;
    platform::Point c = o->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerUp(1, c.x, c.y);
    stage.advanceBy(1);
  }
  void playing() {
    tap("startbtn.basla");
    std::string goes = GetParam().goes;
    if (goes == "ileri") {
      platform::Point c = level->find(goes)->stageBounds().centre();
      stage.pointerMove(1, c.x, c.y);
      stage.pointerMove(1, 400, 200);
    } else if (!goes.empty()) {
      tap(goes);
    }
    stage.advanceBy(100);
    ASSERT_EQ(level->state(), SceneState::sceneRunning);
  }
  void pausedAndResumed() {
    tap("pse");
    ASSERT_EQ(level->state(), SceneState::scenePaused);
    tap("ply");
    ASSERT_EQ(level->state(), SceneState::sceneRunning);
  }
  // A hazard on the fairy, then time until the notice has shown.
  void struck() {
    const Case& k = GetParam();
    auto hazard = level->find(k.hazard);
    auto box = *k.hazard_box ? hazard->find(k.hazard_box) : hazard;
    platform::Point want = level->find(k.fairy_box)->stageBounds().centre();
    platform::Point now = box->stageBounds().centre();
    hazard->x += want.x - now.x;
    hazard->y += want.y - now.y;
    for (int i = 0;
         i < 400 && level->state() != SceneState::sceneContinuePrompt && level->state() != SceneState::sceneGameOver;
         ++i)
      stage.advanceBy(25);
  }
};

TEST_P(NoticesTest, AfterAPauseTheNoticeButtonsTakeTaps) {
  enter();
  playing();
  root->can = 3;
  pausedAndResumed();
  struck();
  ASSERT_EQ(level->state(), SceneState::sceneContinuePrompt);
  ASSERT_TRUE(level->find("odulbildirmc")->visible);
  tap("odulbildirmc.hayir");
  EXPECT_FALSE(level->find("odulbildirmc")->visible) << "the offer's no";
  tap("exite.exite");
  ASSERT_EQ(level->state(), SceneState::sceneExitPrompt);
  tap("oyundancikmc.hayir");
  ASSERT_EQ(level->state(), SceneState::sceneContinuePrompt) << "the confirmation's no";
  tap("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), SceneState::sceneRunning) << "continue";
}

TEST_P(NoticesTest, AfterAPauseTheGameOverButtonLeadsOn) {
  enter();
  playing();
  root->can = 1;
  pausedAndResumed();
  struck();
  ASSERT_EQ(level->state(), SceneState::sceneGameOver);
  tap("gameover.yeniden");
  const auto* row = levels::level_row(GetParam().level);
  if (row->restart == levels::Restart::inPlace) {
    EXPECT_EQ(level->state(), SceneState::sceneRunning);
  } else {
    auto again = root->childAs<levels::LevelFrame>(row->instance);
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), level) << "entered afresh";
    EXPECT_EQ(again->state(), SceneState::sceneAwaitingStart);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, NoticesTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

}  // namespace
}  // namespace levelstest
