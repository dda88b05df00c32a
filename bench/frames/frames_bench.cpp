// What a frame costs in each level: the level's busiest stretch (levelN.scn
// here) played headless by the real program, against the stand-in server,
// with every frame drawn by the real renderer into an RGB24 surface of the
// window's kind, at 800 x 480 and at 1600 x 960.
//
// Per level and size one line:
//   level=N size=WxH frames=F sim_p50=MS sim_p99=MS draw_p50=MS draw_p99=MS max=MS unchanged=PCT
// sim: wall time from the end of one frame's drawing to the next frame's tick
// (timers, frame scripts, the script's input); draw: asking the renderer
// what changed in the picture and drawing that, as the window does; max: the worst
// sim + draw; unchanged: frames whose pixels equal the frame before. Frames
// count from the level's scene on. Per size one line `floor size=WxH copy=MS`:
// one full-frame memcpy, the least any frame can cost. Each run is a process
// of its own (so no cache is warm from the one before), with its peak memory
// on a line `memory level=N size=WxH peak=MB`. Then each level's script as
// a plain headless run plays it, with nothing drawn:
//   speed level=N virtual_s=S wall_s=S times=X
// (the program's run from its start-up to its exit, in this process). Last,
// each whole level that has a scenario playing it from start to end, as the
// game program itself runs it (a process of its own, dynamic loading,
// start-up and exit included):
//   whole level=N virtual_s=S wall_s=S cpu_s=S times=X runs=R fastest_s=S
// (virtual seconds from a run in this process, the script being
// deterministic; wall and CPU the medians of R runs, and the fastest run).
#include <arpa/inet.h>
#include <cairo.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "gameserver/testing/server_process.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/stage.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Size {
  int w, h;
};

// The scene each level is played on.
int level_scene(int level) { return level + 3; }

// Draws every frame of the level's scene and times it.
struct Meter {
  Size size;
  int scene = 0;
  std::function<int()> current_scene;
  platform::Renderer renderer;
  cairo_surface_t* surface = nullptr;
  std::vector<unsigned char> before;
  std::vector<double> sim, draw, total;
  int unchanged = 0;
  bool drawn = false;
  Clock::time_point last_end = Clock::now();

  explicit Meter(Size s) : size(s) { surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.w, s.h); }
  ~Meter() { cairo_surface_destroy(surface); }

  void frame(const platform::Stage& stage) {
    double sim_ms = ms_since(last_end);
    if (!current_scene || current_scene() != scene) {
      last_end = Clock::now();
      return;
    }
    double scale = double(size.w) / stage.stageWidth();
    auto t0 = Clock::now();
    std::vector<platform::Rect> areas = renderer.changed_areas(stage, scale);
    if (!drawn) areas = {platform::Rect::of(0, 0, stage.stageWidth(), stage.stageHeight())};
    if (!areas.empty()) {
      cairo_t* cr = cairo_create(surface);
      for (const platform::Rect& area : areas) renderer.draw_area(cr, stage, scale, area);
      drawn = true;
      cairo_destroy(cr);
      cairo_surface_flush(surface);
    }
    double draw_ms = ms_since(t0);
    const unsigned char* px = cairo_image_surface_get_data(surface);
    size_t bytes = size_t(cairo_image_surface_get_stride(surface)) * size_t(size.h);
    if (before.size() == bytes && std::memcmp(before.data(), px, bytes) == 0) ++unchanged;
    before.assign(px, px + bytes);
    sim.push_back(sim_ms);
    draw.push_back(draw_ms);
    total.push_back(sim_ms + draw_ms);
    last_end = Clock::now();
  }

  void report(int level) const {
    double max = total.empty() ? 0 : *std::max_element(total.begin(), total.end());
    std::printf(
        "level=%d size=%dx%d frames=%zu sim_p50=%.3f sim_p99=%.3f draw_p50=%.3f draw_p99=%.3f max=%.3f "
        "unchanged=%.0f\n",
        level, size.w, size.h, sim.size(), percentile(sim, 0.5), percentile(sim, 0.99), percentile(draw, 0.5),
        percentile(draw, 0.99), max, sim.empty() ? 0.0 : 100.0 * unchanged / double(sim.size()));
  }
};

std::string stretch_script(int level) {
  return std::string(FAIRY_BENCH_DIR) + "/level" + std::to_string(level) + ".scn";
}

// The scenarios that play a level from its start to the next level, with
// what their tests give them: a device whose account the server knows
// (registered before the run), the test nickname, a seed.
struct WholeLevel {
  int level;
  const char* script;  // under tests/
  const char* device = nullptr;
  bool tester = true;
  const char* seed = nullptr;
};
constexpr WholeLevel kWholeLevels[] = {
    {.level = 1, .script = "runner/level1_play.scn", .device = "cihaz-l1", .tester = false},
    {.level = 2, .script = "runner/level2_play.scn"},
    {.level = 3, .script = "stonefall/level3_play.scn", .device = "cihaz-sf"},
    {.level = 4, .script = "stonefall/level4_play.scn", .device = "cihaz-sf"},
    {.level = 5, .script = "numbers/level5_play.scn"},
    {.level = 6, .script = "numbers/level6_play.scn"},
    {.level = 7, .script = "numbers/level7_play.scn"},
    {.level = 8, .script = "dragon/level8_play.scn", .seed = "8"},
};

std::vector<std::string> game_args(const std::string& script, const std::string& server_url) {
  return {"frames_bench", "--headless", "--script", script, "--server", server_url, "--test-nickname", "tester"};
}

std::vector<std::string> whole_level_args(const WholeLevel& w, const std::string& server_url) {
  std::vector<std::string> args = {
      "frames_bench", "--headless", "--script", std::string(FAIRY_TESTS_DIR) + "/" + w.script, "--server", server_url};
  if (w.device) args.insert(args.end(), {"--device-id", w.device});
  if (w.tester) args.insert(args.end(), {"--test-nickname", "tester"});
  if (w.seed) args.insert(args.end(), {"--seed", w.seed});
  return args;
}

// Registers the account "peri" for the device, as a player who signed up before.
bool register_device(int port, const std::string& device) {
  std::string body = "kuladi=peri&unicid=" + device;
  std::string request =
      "POST /lumokayitun.asp HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/x-www-form-urlencoded\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            write(fd, request.data(), request.size()) == ssize_t(request.size());
  char buf[512];
  while (ok && read(fd, buf, sizeof buf) > 0) {
  }
  close(fd);
  return ok;
}

int run_game(std::vector<std::string> args, const platform::GameHooks& hooks) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return platform::run_app(int(argv.size()), argv.data(), hooks);
}

// The virtual time a headless run covers, run in this process.
int64_t virtual_micros(const std::vector<std::string>& args) {
  int64_t virtual_us = 0;
  platform::GameHooks hooks = shell::game_hooks();
  hooks.build = [&virtual_us](platform::Stage& stage, platform::Library& library, const platform::LaunchOptions& o) {
    platform::GameRoot g = shell::build_game(stage, library, o);
    auto shutdown = g.shutdown;
    g.shutdown = [shutdown, &virtual_us, &stage] {
      virtual_us = stage.nowMicros();
      if (shutdown) shutdown();
    };
    return g;
  };
  if (run_game(args, hooks) != 0) return -1;
  return virtual_us;
}

// The level's stretch as a headless run plays it, nothing drawn.
int time_headless(int level, const std::string& server_url) {
  auto t0 = Clock::now();
  int64_t virtual_us = virtual_micros(game_args(stretch_script(level), server_url));
  double wall = ms_since(t0) / 1000.0;
  if (virtual_us < 0) return 1;
  std::printf("speed level=%d virtual_s=%.1f wall_s=%.3f times=%.0f\n", level, double(virtual_us) / 1e6, wall,
              double(virtual_us) / 1e6 / wall);
  std::fflush(stdout);
  return 0;
}

// A fresh stand-in server for one run of a whole level; its URL, or "".
std::string level_server(gameserver::testing::ServerProcess& server, const WholeLevel& w, const std::string& dir,
                         int run) {
  std::string db = dir + "/level" + std::to_string(w.level) + "-" + std::to_string(run);
  std::string error;
  if (!server.start(FAIRY_SERVER_BIN, db + ".db", {"--fast-hash"}, db + ".log", error)) {
    std::fprintf(stderr, "frames_bench: cannot start the server: %s\n", error.c_str());
    return "";
  }
  if (w.device && !register_device(server.port(), w.device)) return "";
  return "http://127.0.0.1:" + std::to_string(server.port()) + "/";
}

// One run of the game program on the level; its wall and CPU seconds, or false.
bool run_whole_level(const WholeLevel& w, const std::string& dir, int run, double* wall, double* cpu) {
  gameserver::testing::ServerProcess server;
  std::string url = level_server(server, w, dir, run);
  if (url.empty()) return false;
  std::vector<std::string> args = whole_level_args(w, url);
  args[0] = FAIRY_GAME_BIN;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int st = 0;
  rusage ru{};
  wait4(pid, &st, 0, &ru);
  *wall = ms_since(t0) / 1000.0;
  *cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// A whole level as the game program plays it, in a process of its own, each
// run against a server of its own, as the level's test has; the medians of
// kWholeRuns runs, since one run on a shared machine says little.
constexpr int kWholeRuns = 7;

int time_whole_level(const WholeLevel& w, const std::string& dir) {
  int64_t virtual_us = -1;
  {
    gameserver::testing::ServerProcess server;
    std::string url = level_server(server, w, dir, 0);
    if (!url.empty()) virtual_us = virtual_micros(whole_level_args(w, url));
  }
  if (virtual_us < 0) return 1;
  std::vector<double> walls, cpus;
  for (int run = 1; run <= kWholeRuns; ++run) {
    double wall = 0, cpu = 0;
    if (!run_whole_level(w, dir, run, &wall, &cpu)) return 1;
    walls.push_back(wall);
    cpus.push_back(cpu);
  }
  double wall = percentile(walls, 0.5), cpu = percentile(cpus, 0.5);
  std::printf("whole level=%d virtual_s=%.1f wall_s=%.3f cpu_s=%.3f times=%.0f runs=%d fastest_s=%.3f\n", w.level,
              double(virtual_us) / 1e6, wall, cpu, double(virtual_us) / 1e6 / wall, kWholeRuns, percentile(walls, 0));
  std::fflush(stdout);
  return 0;
}

// One level at one size, in this process; returns the run's status.
int play(int level, Size size, const std::string& server_url) {
  Meter meter(size);
  meter.scene = level_scene(level);
  platform::GameHooks hooks = shell::game_hooks();
  hooks.build = [&meter](platform::Stage& stage, platform::Library& library, const platform::LaunchOptions& o) {
    platform::GameRoot g = shell::build_game(stage, library, o);
    meter.current_scene = g.scene;
    stage.afterFrame = [&meter, &stage] { meter.frame(stage); };
    return g;
  };
  int status = run_game(game_args(stretch_script(level), server_url), hooks);
  meter.report(level);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("memory level=%d size=%dx%d peak=%.1f\n", level, size.w, size.h, double(ru.ru_maxrss) / 1024.0);
  std::fflush(stdout);
  return status;
}

void floor_line(Size size) {
  size_t bytes = size_t(size.w) * size_t(size.h) * 4;
  std::vector<unsigned char> a(bytes, 1), b(bytes, 2);
  std::vector<double> t;
  for (int i = 0; i < 200; ++i) {
    auto t0 = Clock::now();
    std::memcpy(b.data(), a.data(), bytes);
    t.push_back(ms_since(t0));
    a[size_t(i)] = b[bytes - 1 - size_t(i)];  // keep the copies from being merged
  }
  std::printf("floor size=%dx%d copy=%.3f\n", size.w, size.h, percentile(t, 0.5));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) levels = {1, 2, 3, 4, 5, 6, 7, 8};

  std::string dir = (std::filesystem::temp_directory_path() / ("fairy-frames-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  gameserver::testing::ServerProcess server;
  std::string error;
  if (!server.start(FAIRY_SERVER_BIN, dir + "/bench.db", {"--fast-hash"}, dir + "/server.log", error)) {
    std::fprintf(stderr, "frames_bench: cannot start the server: %s\n", error.c_str());
    return 1;
  }
  std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  int failures = 0;
  // Each run in a process of its own.
  auto in_child = [&failures](const std::string& what, const std::function<int()>& run) {
    pid_t pid = fork();
    if (pid == 0) _exit(run());
    int st = 0;
    waitpid(pid, &st, 0);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
      std::printf("%s failed (status %d)\n", what.c_str(), st);
      std::fflush(stdout);
      ++failures;
    }
  };
  for (Size size : {Size{800, 480}, Size{1600, 960}}) {
    floor_line(size);
    for (int level : levels) in_child("level=" + std::to_string(level), [&] { return play(level, size, url); });
  }
  for (int level : levels) in_child("speed level=" + std::to_string(level), [&] { return time_headless(level, url); });
  for (const WholeLevel& w : kWholeLevels)
    if (std::find(levels.begin(), levels.end(), w.level) != levels.end())
      in_child("whole level=" + std::to_string(w.level), [&] { return time_whole_level(w, dir); });
  server.stop();
  std::filesystem::remove_all(dir);
  return failures ? 1 : 0;
}
