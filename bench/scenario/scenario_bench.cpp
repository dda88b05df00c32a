// How much play the headless runner gets through: virtual seconds per wall
// second, on the sample stage with clips animating, game ticks of 25 ms and a
// 1-second clock, as a level scene has them.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "platform/clip.h"
#include "platform/library.h"
#include "platform/scenario.h"
#include "platform/stage.h"
#include "platform/timer.h"

using namespace platform;

namespace {

// A walk that loops for ever: played from frame 2, back to 2 after its last.
class LoopingWalker : public MovieClip {
 public:
  LoopingWalker() {
    addFrameScript(20, [this] { gotoAndPlay(2); });
  }
};

void BM_HeadlessVirtualTime(benchmark::State& state) {
  const double virtual_s = 10;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    double ticks = 0, seconds = 0;
    Stage stage(800, 480);
    stage.setFrameRate(40);
    Library lib;
    lib.register_class("walker_98", [] { return make<LoopingWalker>(); });
    lib.load_file(std::string(FAIRY_SOURCE_DIR) + "/tests/scenario/assets/symbols/sample.xml");
    auto root = lib.create("sample_root");
    stage.top()->addChild(root);
    // Five more walkers and stars, as a busy level has them.
    for (int i = 0; i < 5; ++i) {
      auto w = lib.create_as<MovieClip>("walker_98");
      w->x = 100 + 120 * i;
      w->y = 420;
      root->addChild(w);
      w->gotoAndPlay(2);
    }
    std::dynamic_pointer_cast<MovieClip>(root->find("panel.walker"))->gotoAndPlay(2);
    auto game_tick = Timer::create(root.get(), 25);
    game_tick->onTick([&ticks] { ticks += 1; });
    game_tick->start();
    auto clock = Timer::create(root.get(), 1000);
    clock->onTick([&seconds] { seconds += 1; });
    clock->start();
    FieldTable fields;
    fields.bind("seconds", &seconds);
    ScenarioTarget target{&stage, root, &fields, [] { return 4; }, nullptr};
    std::ostringstream out, err;
    state.ResumeTiming();

    ScenarioResult r = run_scenario("wait 5000\ntap panel.ok\nuntil seconds >= 10\n", "bench.scn", target, out, err);

    state.PauseTiming();
    if (r.status != 0) state.SkipWithError(err.str().c_str());
    if (stage.nowMicros() != int64_t(virtual_s * 1e6)) state.SkipWithError("the run did not last 10 s");
    frames += double(stage.frameCount());
    root->dispose();
    state.ResumeTiming();
  }
  state.counters["virtual_s_per_wall_s"] =
      benchmark::Counter(virtual_s * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames_per_run"] = frames / double(state.iterations());
}
BENCHMARK(BM_HeadlessVirtualTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
