#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers.h"
#include "platform/stage.h"

using namespace platform;

namespace {

struct ClipFixture : ::testing::Test {
  Stage stage;
  std::vector<std::string> log;
  std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>(test::frames(10));
  void SetUp() override { stage.top()->addChild(clip); }
  void script(int frame) {
    clip->addFrameScript(frame, [this, frame] { log.push_back(std::to_string(frame)); });
  }
};

TEST_F(ClipFixture, NestedGotoRunsTargetScriptBeforeCallerGoesOn) {
  clip->addFrameScript(2, [this] {
    log.push_back("2 begin");
    clip->gotoAndStop(5);
    log.push_back("2 end at " + std::to_string(clip->currentFrame()));
  });
  clip->addFrameScript(5, [this] {
    log.push_back("5 begin");
    clip->gotoAndPlay(7);
    log.push_back("5 end");
  });
  script(7);
  clip->gotoAndStop(2);
  EXPECT_EQ(log, (std::vector<std::string>{"2 begin", "5 begin", "7", "5 end", "2 end at 7"}));
  EXPECT_EQ(clip->currentFrame(), 7);
  EXPECT_TRUE(clip->isPlaying());  // the innermost go-to had the last word
}

TEST_F(ClipFixture, GotoEdgesAndNextFrame) {
  for (int f = 1; f <= 10; ++f) script(f);
  struct Step {
    const char* what;
    int arg;
    int frame;
    const char* ran;  // scripts that ran, joined
  } steps[] = {
      {"stop", 4, 4, "4"}, {"stop", 0, 1, "1"}, {"stop", -3, 1, ""}, {"stop", 99, 10, "10"},
      {"next", 0, 10, ""}, {"prev", 0, 9, "9"}, {"stop", 9, 9, ""},  {"play", 3, 3, "3"},
  };
  for (const auto& s : steps) {
    log.clear();
    std::string w = s.what;
    if (w == "stop") clip->gotoAndStop(s.arg);
    if (w == "play") clip->gotoAndPlay(s.arg);
    if (w == "next") clip->nextFrame();
    if (w == "prev") clip->prevFrame();
    std::string ran;
    for (auto& l : log) ran += l;
    EXPECT_EQ(clip->currentFrame(), s.frame) << w << " " << s.arg;
    EXPECT_EQ(ran, s.ran) << w << " " << s.arg;
  }
}

TEST_F(ClipFixture, PlaysOneFramePerTickHiddenOrParkedAndLoops) {
  stage.setFrameRate(40);
  clip->visible = false;
  clip->x = -1000;
  script(1);
  stage.advanceBy(25 * 9);  // frames 2..10
  EXPECT_EQ(clip->currentFrame(), 10);
  EXPECT_TRUE(log.empty());
  stage.advanceBy(25);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(log, std::vector<std::string>{"1"});
}

TEST_F(ClipFixture, StopFramesAndOffStageClipsRest) {
  auto t = test::frames(5);
  t->stops = {1, 4};
  auto rest = std::make_shared<MovieClip>(t);
  stage.top()->addChild(rest);
  auto loose = std::make_shared<MovieClip>(test::frames(5));  // never added
  EXPECT_FALSE(rest->isPlaying());
  rest->gotoAndPlay(2);
  stage.advanceBy(1000);
  EXPECT_EQ(rest->currentFrame(), 4);
  EXPECT_EQ(loose->currentFrame(), 1);
}

TEST_F(ClipFixture, ScriptThatRemovesAndDropsItsOwnClip) {
  auto holder = std::make_shared<Sprite>();
  stage.top()->addChild(holder);
  std::weak_ptr<MovieClip> weak;
  {
    auto burst = std::make_shared<MovieClip>(test::frames(3));
    weak = burst;
    holder->addChild(burst);
    burst->addFrameScript(3, [raw = burst.get(), holder] {
      holder->removeChild(raw);  // drops the last owner while the script runs
      raw->dispose();
      raw->name = "still safe inside its own script";
    });
  }
  stage.setFrameRate(40);
  stage.advanceBy(100);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(holder->numChildren(), 0);
}

TEST_F(ClipFixture, TrackChildrenLiveOnTheirFramesAndFollowKeyframes) {
  auto t = test::frames(20);
  Track box;
  box.name = "lumok";
  box.make = [] { return test::box("", 0, 0, 10, 10); };
  box.from = 5;
  box.to = 15;
  box.keys = {Keyframe{5, 0, 100, 1, 1, 0, 1, true}, Keyframe{15, 0, 0, 1, 1, 0, 1, false}};
  t->tracks.push_back(box);
  auto fairy = std::make_shared<MovieClip>(t);
  fairy->stop();
  stage.top()->addChild(fairy);
  EXPECT_EQ(fairy->getChildByName("lumok"), nullptr);
  fairy->gotoAndStop(10);
  auto hb = fairy->getChildByName("lumok");
  ASSERT_NE(hb, nullptr);
  EXPECT_DOUBLE_EQ(hb->y, 50);
  hb->visible = false;  // a hidden hit box still counts for the clip's bounds
  EXPECT_DOUBLE_EQ(fairy->stageBounds().y, 50);
  fairy->gotoAndStop(12);
  EXPECT_EQ(fairy->getChildByName("lumok"), hb);  // same instance across its span
  EXPECT_DOUBLE_EQ(hb->y, 30);
  fairy->gotoAndStop(16);
  EXPECT_EQ(fairy->getChildByName("lumok"), nullptr);
  EXPECT_TRUE(hb->disposed());
}

// One tick moves the clips in drawing order, parents before children, however
// deep they sit among plain sprites; a clip that a script adds during the tick
// waits for the next one, and one that an earlier script takes off the stage
// does not move.
TEST_F(ClipFixture, TickOrderAndClipsAddedOrRemovedByScripts) {
  clip->stop();
  auto logged = [this](const char* name) {
    auto c = std::make_shared<MovieClip>(test::frames(10));
    c->name = name;
    c->stop();
    for (int f = 2; f <= 10; ++f)
      c->addFrameScript(f, [this, c = c.get(), f] { log.push_back(c->name + std::to_string(f)); });
    return c;
  };
  auto branch = std::make_shared<Sprite>();
  auto twig = std::make_shared<Sprite>();
  auto a = logged("a"), b = logged("b"), c = logged("c"), late = logged("late"), gone = logged("gone");
  stage.top()->addChild(branch);
  branch->addChild(twig);
  twig->addChild(a);
  a->addChild(b);
  branch->addChild(std::make_shared<Sprite>());  // a branch without clips between them
  stage.top()->addChild(c);
  auto far = std::make_shared<Sprite>();
  stage.top()->addChild(far);
  far->addChild(gone);
  for (auto* m : {a.get(), b.get(), c.get(), gone.get()}) m->play();
  // c's frame 3 adds a clip to a branch that had none and takes `gone`'s branch away.
  c->addFrameScript(3, [&] {
    log.push_back("c3");
    branch->getChildAt(1)->addChild(late);
    late->play();
    stage.top()->removeChild(far.get());
  });
  stage.setFrameRate(40);
  stage.advanceBy(25);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "c2", "gone2"}));
  log.clear();
  stage.advanceBy(25);
  EXPECT_EQ(log, (std::vector<std::string>{"a3", "b3", "c3"}));
  log.clear();
  stage.advanceBy(25);
  EXPECT_EQ(log, (std::vector<std::string>{"a4", "b4", "late2", "c4"}));
  EXPECT_EQ(gone->currentFrame(), 2);  // taken away before its turn in the second tick
}

// Clips are found wherever their branch goes: added deep into a branch that
// held none, carried off the stage and back with it, swapped for another.
TEST_F(ClipFixture, ClipsFollowTheirBranchOnAndOffTheStage) {
  clip->stop();
  auto branch = std::make_shared<Sprite>();
  auto twig = std::make_shared<Sprite>();
  branch->addChild(twig);
  stage.top()->addChild(branch);
  stage.setFrameRate(40);
  stage.advanceBy(25);
  auto deep = std::make_shared<MovieClip>(test::frames(10));
  twig->addChild(deep);
  stage.advanceBy(25);
  EXPECT_EQ(deep->currentFrame(), 2);
  auto loose = std::make_shared<Sprite>();  // not on the stage
  loose->addChild(twig);
  stage.advanceBy(25);
  EXPECT_EQ(deep->currentFrame(), 2);
  branch->addChild(loose);  // back, one level deeper
  stage.advanceBy(25);
  EXPECT_EQ(deep->currentFrame(), 3);
  auto other = std::make_shared<MovieClip>(test::frames(10));
  twig->removeChild(deep.get());
  twig->addChild(other);
  stage.advanceBy(25);
  EXPECT_EQ(deep->currentFrame(), 3);
  EXPECT_EQ(other->currentFrame(), 2);
  // A clip inside a clip, carried away with its holder and brought back.
  auto inner = std::make_shared<MovieClip>(test::frames(10));
  other->addChild(inner);
  stage.advanceBy(25);
  EXPECT_EQ(inner->currentFrame(), 2);
  twig->removeChild(other.get());
  stage.advanceBy(25);
  EXPECT_EQ(inner->currentFrame(), 2);
  stage.top()->addChild(other);
  stage.advanceBy(25);
  EXPECT_EQ(inner->currentFrame(), 3);
  EXPECT_EQ(other->currentFrame(), 4);
}

// Each frame shows the art of the last frame at or before it that has some;
// that stays so when the art is changed after the clip has played it.
TEST(ClipArt, FramesShowTheLastArtAndFollowChangesToIt) {
  Stage stage;
  auto tl = test::frames(6);
  GraphicsPtr one = test::box_art(1, 1), three = test::box_art(3, 3);
  tl->art = {one, nullptr, three};  // frames 4 to 6 have no entry
  auto clip = std::make_shared<MovieClip>(tl);
  stage.top()->addChild(clip);
  std::vector<GraphicsPtr> shown;
  for (int f = 1; f <= 6; ++f) {
    clip->gotoAndStop(f);
    shown.push_back(clip->art);
  }
  EXPECT_EQ(shown, (std::vector<GraphicsPtr>{one, one, three, three, three, three}));

  struct Change {
    const char* what;
    std::function<void(Timeline&)> edit;
    int frame;
    int want;  // the size of the box the frame shows then, 0 for no art
  };
  const std::vector<Change> changes = {
      {"art replaced", [](Timeline& t) { t.art[2] = test::box_art(7, 7); }, 5, 7},
      {"an empty frame given art", [](Timeline& t) { t.art[1] = test::box_art(2, 2); }, 2, 2},
      {"the shown art taken away", [](Timeline& t) { t.art[2] = nullptr; }, 3, 2},
      {"art added past the end", [](Timeline& t) { t.art.push_back(nullptr), t.art.push_back(test::box_art(5, 5)); }, 6,
       5},
      {"every entry emptied", [](Timeline& t) { t.art.assign(t.art.size(), nullptr); }, 4, 0},
  };
  for (const Change& c : changes) {
    c.edit(*tl);
    clip->gotoAndStop(c.frame == 1 ? 2 : 1);
    clip->gotoAndStop(c.frame);
    // A clip keeps the art it had where its frame has none.
    GraphicsPtr want = c.want ? tl->artFor(c.frame) : nullptr;
    EXPECT_EQ(tl->shownArt(c.frame), want) << c.what;
    if (c.want) {
      ASSERT_TRUE(clip->art) << c.what;
      EXPECT_EQ(clip->art->bounds().w, c.want) << c.what;
    }
  }
}

}  // namespace
