// Benchmark: score uploads (lumoskorun.asp) from concurrent clients on loopback.
// Starts fairy-server itself (--port 0, temporary database), registers one
// device account per client, then sends uploads until the request count or
// the time limit is reached, and prints requests per second and latencies.
//
//   gameserver_bench [--requests N] [--clients N] [--seconds S] [--server PATH]
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/testing/server_process.h"
#include "platform/form.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  long requests = 20000;
  int clients = 32;
  double seconds = 60;
  std::string binary = FAIRY_SERVER_BIN;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--requests") requests = std::max(1L, std::atol(next().c_str()));
    else if (a == "--clients") clients = std::clamp(std::atoi(next().c_str()), 1, 1000);
    else if (a == "--seconds") seconds = std::max(1.0, std::atof(next().c_str()));
    else if (a == "--server") binary = next();
    else {
      std::fprintf(stderr, "usage: %s [--requests N] [--clients N] [--seconds S] [--server PATH]\n",
                   argv[0]);
      return 2;
    }
  }

  char tmpl[] = "/tmp/fairy-server-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string dir = tmpl;
  gameserver::testing::ServerProcess server;
  std::string error;
  if (!server.start(binary, dir + "/bench.db", {"--fast-hash"}, dir + "/server.log", error)) {
    std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
    return 1;
  }
  const int port = server.port();

  // One device account per client.
  {
    httplib::Client cli("127.0.0.1", port);
    for (int c = 0; c < clients; ++c) {
      std::string body = platform::encode_form(
          {{"kuladi", "bench" + std::to_string(c)}, {"unicid", "bench-dev-" + std::to_string(c)}});
      auto r = cli.Post("/lumokayitun.asp", body, "application/x-www-form-urlencoded");
      if (!r || r->body != "sonuc=1") {
        std::fprintf(stderr, "registration %d failed\n", c);
        return 1;
      }
    }
  }

  std::atomic<long> next_request{0};
  std::atomic<long> errors{0};
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::vector<std::thread> threads;
  const auto t0 = Clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client cli("127.0.0.1", port);
      cli.set_keep_alive(true);
      cli.set_tcp_nodelay(true);
      cli.set_read_timeout(10);
      std::string nick = "bench" + std::to_string(c), dev = "bench-dev-" + std::to_string(c);
      auto& lat = latencies[static_cast<size_t>(c)];
      for (long n = 0;; ++n) {
        if (next_request.fetch_add(1) >= requests || Clock::now() >= deadline) break;
        int levels = static_cast<int>(std::min<long>(9, 2 + n));
        std::string body = platform::encode_form({{"kulad", nick},
                                                  {"unicid", dev},
                                                  {"levels", std::to_string(levels)},
                                                  {"puan", std::to_string(10 * (n + 1))},
                                                  {"can", "2"}});
        auto s = Clock::now();
        auto r = cli.Post("/lumoskorun.asp", body, "application/x-www-form-urlencoded");
        auto e = Clock::now();
        if (!r || r->status != 200 || r->body != "sonuc=1") ++errors;
        lat.push_back(std::chrono::duration<double, std::micro>(e - s).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();

  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  const double rps = static_cast<double>(all.size()) / wall;
  std::printf("fairy-server upload benchmark: %d clients, %zu requests in %.2f s%s\n", clients,
              all.size(), wall, all.size() < static_cast<size_t>(requests) ? " (time limit)" : "");
  std::printf("  throughput: %.0f requests/s\n", rps);
  std::printf("  latency: median %.0f us, p90 %.0f us, p99 %.0f us, max %.0f us\n",
              percentile(all, 0.5), percentile(all, 0.9), percentile(all, 0.99),
              all.empty() ? 0.0 : all.back());
  std::printf("  errors: %ld\n", errors.load());

  int code = server.stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return errors.load() == 0 && code == 0 ? 0 : 1;
}
