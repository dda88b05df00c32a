/*
 * Checks timers and enter-frame listeners against the stage's own clock, which moves only through
 * advanceBy, so results do not depend on real time. Timers are created for an owner sprite and
 * start counting when started; the stage then plays ticks and frames in order of their due times.
 * The first part runs a table of steps through one parameterised test, and the rest covers order
 * at the same instant, stopping from inside a handler, and the ways a timer or listener ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers.h"
#include "platform/stage.h"
#include "platform/timer.h"

using namespace platform;

namespace {

// One action on the timer and the state expected right after it. ms matters only for "wait".
struct Step {
  const char* op;  // start, stop, reset, wait
  double ms;
  int count;  // currentCount after the step
  bool running;
};

// A repeat of 0 means no limit; otherwise the timer stops by itself after that many ticks.
struct TimerCase {
  const char* name;
  double delay;
  int repeat;
  std::vector<Step> steps;
};

class TimerCounts : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerCounts, FollowTheClock) {
  Stage stage;
  auto owner = test::box("owner", 0, 0, 1, 1);
  stage.top()->addChild(owner);
  const TimerCase& c = GetParam();
  // The steps share one timer and one clock, so each expectation includes everything before it: in
  // the first case the waits of 99, 1 and 250 ms add up to 350 ms, which gives 3 ticks.
  auto t = Timer::create(owner.get(), c.delay, c.repeat);
  int i = 0;
  for (const Step& s : c.steps) {
    std::string op = s.op;
    if (op == "start") t->start();
    if (op == "stop") t->stop();
    if (op == "reset") t->reset();
    if (op == "wait") stage.advanceBy(s.ms);
    EXPECT_EQ(t->currentCount(), s.count) << c.name << " step " << i;
    EXPECT_EQ(t->running(), s.running) << c.name << " step " << i;
    ++i;
  }
}

// Starting a running timer does not move its next tick: 60 + 40 ms still gives one. Starting after
// a stop waits a full delay again, so the 50 ms already passed at 250 are lost. A timer that used
// up its repeats ignores start until reset clears the count.
INSTANTIATE_TEST_SUITE_P(
    Engine, TimerCounts,
    ::testing::Values(
        TimerCase{"first tick one delay after start",
                  100,
                  0,
                  {{"start", 0, 0, true}, {"wait", 99, 0, true}, {"wait", 1, 1, true}, {"wait", 250, 3, true}}},
        TimerCase{"start while running changes nothing",
                  100,
                  0,
                  {{"start", 0, 0, true}, {"wait", 60, 0, true}, {"start", 0, 0, true}, {"wait", 40, 1, true}}},
        TimerCase{"stop then start keeps the count",
                  100,
                  0,
                  {{"start", 0, 0, true},
                   {"wait", 250, 2, true},
                   {"stop", 0, 2, false},
                   {"wait", 500, 2, false},
                   {"start", 0, 2, true},
                   {"wait", 99, 2, true},
                   {"wait", 1, 3, true}}},
        TimerCase{"reset stops and clears",
                  100,
                  0,
                  {{"start", 0, 0, true},
                   {"wait", 300, 3, true},
                   {"reset", 0, 0, false},
                   {"start", 0, 0, true},
                   {"wait", 100, 1, true}}},
        TimerCase{"used-up timer fires no more",
                  100,
                  3,
                  {{"start", 0, 0, true},
                   {"wait", 1000, 3, false},
                   {"start", 0, 3, false},
                   {"wait", 1000, 3, false},
                   {"reset", 0, 0, false},
                   {"start", 0, 0, true},
                   {"wait", 100, 1, true}}}),
    [](const auto& param_info) {
      // GoogleTest accepts only letters, digits and underscores in test names, and they must be
      // unique: "used-up timer fires no more" becomes used_up_timer_fires_no_more. The cast is
      // needed because isalnum is undefined for negative char values.
      std::string n = param_info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A 24 ms delay is shorter than the 25 ms frame, so a timer tied to frames could not pass 40 ticks
// in the first second. The 41st tick falls at 984 ms and the 42nd at 1008. A change of frame rate
// leaves the timers' rhythm alone.
TEST(Timers, FireByTheClockNotByFrames) {
  Stage stage;
  stage.setFrameRate(40);
  auto owner = test::box("owner", 0, 0, 1, 1);
  stage.top()->addChild(owner);
  auto fast = Timer::create(owner.get(), 24);
  auto slow = Timer::create(owner.get(), 1000);
  fast->start();
  slow->start();
  uint64_t frames0 = stage.frameCount();
  stage.advanceBy(1000);
  EXPECT_EQ(fast->currentCount(), 41);  // 1000 / 24
  // Due exactly at the end of the advance, and still delivered.
  EXPECT_EQ(slow->currentCount(), 1);
  EXPECT_EQ(stage.frameCount() - frames0, 40u);
  stage.setFrameRate(30);
  frames0 = stage.frameCount();
  stage.advanceBy(1000);
  EXPECT_EQ(stage.frameCount() - frames0, 30u);
  EXPECT_EQ(fast->currentCount(), 83);  // 2000 / 24
}

TEST(Timers, SameInstantOrderIsStartOrderThenFrame) {
  Stage stage;
  stage.setFrameRate(40);  // frames at 25, 50, ...
  auto owner = test::box("owner", 0, 0, 1, 1);
  stage.top()->addChild(owner);
  std::vector<std::string> log;
  auto a = Timer::create(owner.get(), 50);
  auto b = Timer::create(owner.get(), 25);
  b->onTick([&] { log.push_back("b"); });
  a->onTick([&] { log.push_back("a"); });
  stage.addEnterFrame(owner.get(), "f", [&] { log.push_back("frame"); });
  a->start();
  b->start();
  stage.advanceBy(50);
  // At 25 only b is due, then the frame. At 50 both timers are due and a goes first because it was
  // started first; the frame comes last although its listener was added before either start.
  EXPECT_EQ(log, (std::vector<std::string>{"b", "frame", "a", "b", "frame"}));
}

TEST(Timers, StoppedInsideABatchDeliversNothingMore) {
  Stage stage;
  auto owner = test::box("owner", 0, 0, 1, 1);
  stage.top()->addChild(owner);
  // Created first but started second, so it is the start order that lets the killer run before it.
  auto victim = Timer::create(owner.get(), 10);
  auto killer = Timer::create(owner.get(), 10);
  killer->onTick([&] { victim->stop(); });
  killer->start();
  victim->start();
  stage.advanceBy(100);  // both due at 10: the killer, started first, stops the victim
  EXPECT_EQ(victim->currentCount(), 0);
}

TEST(Timers, DieWithTheirOwner) {
  Stage stage;
  int ticks = 0;
  auto level = test::box("level", 0, 0, 1, 1);
  stage.top()->addChild(level);
  auto t = Timer::create(level.get(), 20);
  // A handler that keeps its owner alive must not keep the timer firing.
  t->onTick([&ticks, level] { ++ticks; });
  t->start();
  stage.advanceBy(100);
  EXPECT_EQ(ticks, 5);
  stage.top()->removeChild(level.get());
  level->dispose();
  stage.advanceBy(100);
  EXPECT_EQ(ticks, 5);
  EXPECT_TRUE(t->dead());
}

// The stage holds timers weakly and looks at them before every event: a
// timer whose last holder lets go, or whose owner is dropped without being
// disposed, fires no more, also when that happens in another timer's tick
// due at the same instant.
TEST(Timers, DroppedTimersAndOwnersFireNoMore) {
  Stage stage;
  std::vector<std::string> log;
  auto keeper = test::box("keeper", 0, 0, 1, 1);
  stage.top()->addChild(keeper);
  auto owner = test::box("owner", 0, 0, 1, 1);  // never on the stage, never disposed
  auto owned = Timer::create(owner.get(), 10);
  owned->onTick([&] { log.push_back("owned"); });
  auto loose = Timer::create(keeper.get(), 10);
  loose->onTick([&] { log.push_back("loose"); });
  auto dropper = Timer::create(keeper.get(), 10);
  dropper->onTick([&] {
    log.push_back("dropper");
    // The count already includes the tick being delivered, so this is true at 20 ms, when owned
    // and loose are due as well but have not fired yet.
    if (dropper->currentCount() == 2) {
      owner.reset();
      loose.reset();
    }
  });
  dropper->start();
  owned->start();
  loose->start();
  stage.advanceBy(35);
  EXPECT_EQ(log, (std::vector<std::string>{"dropper", "owned", "loose", "dropper", "dropper"}));
  EXPECT_TRUE(owned->dead());
  auto fresh = Timer::create(keeper.get(), 10);  // scheduled after the dropped ones
  fresh->onTick([&] { log.push_back("fresh"); });
  fresh->start();
  log.clear();
  stage.advanceBy(10);
  // The clock stands at 35, so the dropper ticks at 40 and fresh at 45, the end of the advance.
  EXPECT_EQ(log, (std::vector<std::string>{"dropper", "fresh"}));
}

// The key is the owner together with the name: a second add under the same key is ignored, not
// swapped in. 250 ms at 40 frames a second is 10 frames, and disposing the owner ends its
// listeners.
TEST(FrameListeners, AddedOnceAndRemovableFromInside) {
  Stage stage;
  auto owner = test::box("owner", 0, 0, 1, 1);
  stage.top()->addChild(owner);
  int a = 0, b = 0;
  stage.addEnterFrame(owner.get(), "a", [&] { ++a; });
  stage.addEnterFrame(owner.get(), "a", [&] { a += 100; });  // same key: nothing
  stage.addEnterFrame(owner.get(), "b", [&] {
    if (++b == 2) stage.removeEnterFrame(owner.get(), "b");
  });
  stage.setFrameRate(40);
  stage.advanceBy(250);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 2);
  owner->dispose();
  stage.advanceBy(250);
  EXPECT_EQ(a, 10);
}

}  // namespace
