// The engine's loop under load: 100, 500 or 2000 playing clips with a hit box
// that follows keyframes, 10 game timers of 24 ms moving a fifth of them and
// 40 frames a second. Reports virtual seconds simulated per wall second and
// the cost of one clip in one frame (microseconds).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/clip.h"
#include "platform/stage.h"
#include "platform/timer.h"

using namespace platform;

namespace {

std::shared_ptr<Timeline> walk_timeline() {
  auto t = std::make_shared<Timeline>();
  t->totalFrames = 30;
  auto g = std::make_shared<Graphics>();
  Shape s;
  s.kind = Shape::Kind::Ellipse;
  s.box = Rect::of(0, 0, 30, 40);
  s.fill = Paint::solid(Color::rgb(0x88ccff));
  g->shapes.push_back(s);
  t->art.push_back(g);
  Track hit;
  hit.name = "hitbox";
  hit.keys = {Keyframe{1, 0, 0, 1, 1, 0, 1, true}, Keyframe{30, 0, -60, 1, 1, 0, 1, false}};
  t->tracks.push_back(hit);
  return t;
}

void BM_StageSecond(benchmark::State& state) {
  Stage stage;
  stage.setFrameRate(40);
  auto level = std::make_shared<Sprite>();
  stage.top()->addChild(level);
  auto tl = walk_timeline();
  const int n = int(state.range(0));
  std::vector<std::shared_ptr<MovieClip>> clips;
  for (int i = 0; i < n; ++i) {
    auto c = std::make_shared<MovieClip>(tl);
    c->x = (i % 25) * 32;
    c->y = (i / 25) * 24;
    level->addChild(c);
    clips.push_back(c);
  }
  std::vector<TimerPtr> timers;
  long hits = 0;
  for (int i = 0; i < 10; ++i) {
    auto t = Timer::create(level.get(), 24);
    t->onTick([&clips, &hits, i, n] {
      // A game tick: move a few actors and test them against the fairy.
      for (int k = i; k < n; k += 50) {
        clips[size_t(k)]->x -= 1;
        hits += clips[size_t(k)]->hitTestObject(*clips[0]);
      }
    });
    t->start();
    timers.push_back(t);
  }
  double simulated = 0;
  auto wall0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    stage.advanceBy(1000);
    simulated += 1;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  state.counters["virtual_s_per_wall_s"] = simulated / wall;
  state.counters["us_per_clip_frame"] = wall * 1e6 / (simulated * 40 * n);
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_StageSecond)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
