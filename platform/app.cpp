#include "platform/app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/curl_library.h"
#include "platform/library.h"
#include "platform/random.h"
#include "platform/scenario.h"
#include "platform/stage.h"
#include "platform/stop_signals.h"

#include "platform/render.h"
#include "platform/window.h"

namespace platform {
namespace {
bool g_ending = false;
std::function<void()> g_end_live;  // ends the window's loop while it runs

// The assets folder and its symbols folder must both be folders the program
// can list; "" when they are, else why not.
std::string unreadable_assets(const std::string& dir) {
  for (const std::string& d : {dir, dir + "/symbols"}) {
    std::error_code ec;
    std::filesystem::directory_iterator it(d, ec);
    if (ec) return d + ": " + ec.message();
  }
  return "";
}
}  // namespace

void end_program() {
  g_ending = true;
  if (g_end_live) g_end_live();
}

bool program_ending() { return g_ending; }

int run_app(int argc, char** argv, const GameHooks& hooks) {
  std::string program = argc > 0 && argv[0] ? argv[0] : "fairy";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  LaunchOptions opts;
  std::string error;
  if (!parse_launch(args, hooks.launch, &opts, &error)) {
    std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), error.c_str());
    return 2;
  }
  if (opts.help) {
    std::fputs(launch_usage(program, hooks.launch).c_str(), stdout);
    return 0;
  }
  // The network's library loads on a thread of its own while the symbols are
  // read, started once the reading threads run: loading a library holds the
  // dynamic loader's lock, and no thread can start while it is held. The HTTP
  // client's worker waits for that load before its first request (and loads
  // it itself if this never ran). Joined when the run ends, whichever way.
  std::jthread curl_loading;

  // A headless run opens no window and no sound device, so nothing else
  // handles these signals there.
  if (opts.headless) catch_stop_signals();

  if (std::string why = unreadable_assets(opts.assets); !why.empty()) {
    std::fprintf(stderr, "%s: the assets folder '%s' is missing or unreadable (%s); give it with --assets DIR\n",
                 program.c_str(), opts.assets.c_str(), why.c_str());
    return 2;
  }

  if (hooks.stage_width <= 0 || hooks.stage_height <= 0) {
    std::fprintf(stderr, "%s: the game gave no stage size\n", program.c_str());
    return 1;
  }
  Stage stage(hooks.stage_width, hooks.stage_height);
  if (hooks.frame_rate > 0) stage.setFrameRate(hooks.frame_rate);
  // A headless run repeats itself exactly unless told otherwise; live play differs each time.
  seed_random(opts.seed ? *opts.seed : opts.headless ? 1 : uint64_t(std::random_device{}()));

  Library library;
  library.load_dir(opts.assets + "/symbols", [&curl_loading] { curl_loading = std::jthread([] { load_curl(); }); });
  // A broken symbol file stops the game before it starts; the fault is already on stderr.
  if (library.faults() > 0) return 1;
  set_asset_dir(opts.assets);

  if (!hooks.build) {
    std::fprintf(stderr, "%s: the game gave no way to build its root\n", program.c_str());
    return 1;
  }
  GameRoot game = hooks.build(stage, library, opts);
  if (!game.root) {
    std::fprintf(stderr, "%s: the game built no root\n", program.c_str());
    return 1;
  }
  if (!game.root->parent()) stage.top()->addChild(game.root);

  int status = 0;
  if (opts.headless) {
    // The clock stands still while a server request is out, so a run does not
    // depend on how fast the server answers.
    stage.setHoldForWork(true);
    ScenarioTarget target{&stage, game.root, game.fields, game.scene, [] { return g_ending || stop_signal() != 0; }};
    status = run_scenario_file(opts.script, target, std::cout, std::cerr).status;
    if (int sig = stop_signal()) {
      std::fprintf(stderr, "%s: stopped by signal %d\n", program.c_str(), sig);
      status = 128 + sig;
    }
  } else {
    Window window;
    WindowOptions wo;
    if (!hooks.title.empty()) wo.title = hooks.title;
    if (!window.open(wo, &error)) {
      std::fprintf(stderr, "%s: no window: %s\n", program.c_str(), error.c_str());
      status = 1;
    } else {
      if (game.may_quit) window.may_quit = game.may_quit;
      g_end_live = [&window] { window.request_quit(); };
      window.run(stage);
      g_end_live = nullptr;
    }
  }
  // Handlers and timers of the game end with the run, before the stage goes.
  game.root->dispose();
  if (game.shutdown) game.shutdown();
  return status;
}

}  // namespace platform
