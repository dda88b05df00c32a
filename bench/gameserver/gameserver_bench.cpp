// Benchmark: score uploads (lumoskorun.asp) from concurrent clients on loopback.
// Starts fairy-server itself (--port 0, temporary database) over a database of
// N device accounts, filled directly, then each client sends uploads to random
// accounts of its own share from the device each account trusts, until the
// request count or the time limit is reached. Prints uploads per second, the
// latencies (median, p99, longest), and the largest size the server's
// write-ahead log file reached. Slow clients, if asked for, trickle a request
// one byte a second the whole time (reconnecting when cut off).
//
//   gameserver_bench [--accounts N] [--requests N (0: no limit)] [--clients N]
//                    [--seconds S] [--slow-clients N] [--server PATH]
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/testing/server_process.h"
#include "platform/form.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
  long accounts = 0;  // at least one per client
  long requests = 20000;
  int clients = 32;
  double seconds = 60;
  int slow_clients = 0;
  std::string binary = FAIRY_SERVER_BIN;
};

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

std::string nickname(long i) { return "b" + std::to_string(i); }
std::string device(long i) { return "bench-dev-" + std::to_string(i); }

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--accounts") s.accounts = std::max(0L, std::atol(v.c_str()));
    else if (a == "--requests") s.requests = std::max(0L, std::atol(v.c_str()));
    else if (a == "--clients") s.clients = std::clamp(std::atoi(v.c_str()), 1, 1000);
    else if (a == "--seconds") s.seconds = std::max(1.0, std::atof(v.c_str()));
    else if (a == "--slow-clients") s.slow_clients = std::clamp(std::atoi(v.c_str()), 0, 1000);
    else if (a == "--server") s.binary = v;
    else return false;
  }
  s.accounts = std::max<long>(s.accounts, s.clients);
  return true;
}

// Fills the server's (empty, freshly made) database with `n` device accounts
// in one transaction: far faster than registering them one request at a time.
bool fill_accounts(const std::string& db_path, long n) {
  sqlite3* db = nullptr;
  if (sqlite3_open(db_path.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO accounts (nickname, device, trusted, created_at, "
                               "updated_at) VALUES (?1, ?2, ?2, '2026-01-01 00:00:00', "
                               "'2026-01-01 00:00:00')",
                               -1, &st, nullptr) == SQLITE_OK;
  for (long i = 0; ok && i < n; ++i) {
    std::string nick = nickname(i), dev = device(i);
    sqlite3_bind_text(st, 1, nick.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, dev.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) std::fprintf(stderr, "filling the database failed: %s\n", sqlite3_errmsg(db));
  sqlite3_close(db);
  return ok;
}

// One client: uploads to random accounts among those with number = c modulo
// the client count, each at a level one above the last it sent there (9 stays).
std::vector<double> run_client(const Settings& s, int port, int c, Clock::time_point deadline, std::atomic<long>& sent,
                               std::atomic<long>& errors) {
  httplib::Client cli("127.0.0.1", port);
  cli.set_keep_alive(true);
  cli.set_tcp_nodelay(true);
  cli.set_read_timeout(10);
  long share = (s.accounts - c + s.clients - 1) / s.clients;
  std::vector<unsigned char> level(static_cast<size_t>(share), 1);
  std::mt19937 rng(static_cast<unsigned>(c) + 1);
  std::vector<double> latencies;
  for (long n = 0;; ++n) {
    if ((s.requests > 0 && sent.fetch_add(1) >= s.requests) || Clock::now() >= deadline) break;
    long k = static_cast<long>(rng() % static_cast<unsigned long>(share));
    long account = c + k * s.clients;
    auto& lv = level[static_cast<size_t>(k)];
    lv = static_cast<unsigned char>(std::min(9, lv + 1));
    std::string body = platform::encode_form({{"kulad", nickname(account)},
                                              {"unicid", device(account)},
                                              {"levels", std::to_string(lv)},
                                              {"puan", std::to_string(10 * (n + 1))},
                                              {"can", "2"}});
    auto t0 = Clock::now();
    auto r = cli.Post("/lumoskorun.asp", body, "application/x-www-form-urlencoded");
    auto t1 = Clock::now();
    if (!r || r->status != 200 || r->body != "sonuc=1") ++errors;
    latencies.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return latencies;
}

// A client that never finishes its request: one byte a second, anew when cut off.
void run_slow_client(int port, const std::atomic<bool>& stop) {
  const std::string head = "POST /lumoskorun.asp HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  while (!stop) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      for (size_t i = 0; !stop && ::send(fd, &head[i % head.size()], 1, MSG_NOSIGNAL) == 1; ++i)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ::close(fd);
  }
}

// Largest size the file reaches while `stop` is false, sampled every 2 ms.
void watch_size(const std::string& path, const std::atomic<bool>& stop, std::uintmax_t& largest) {
  while (!stop) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (!ec) largest = std::max(largest, size);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  Settings s;
  if (!parse(argc, argv, s)) {
    std::fprintf(stderr,
                 "usage: %s [--accounts N] [--requests N (0: no limit)] [--clients N] "
                 "[--seconds S] [--slow-clients N] [--server PATH]\n",
                 argv[0]);
    return 2;
  }

  char tmpl[] = "/tmp/fairy-server-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = tmpl, db = dir + "/bench.db";
  gameserver::testing::ServerProcess server;
  std::string error;
  // The first start makes the schema; the accounts go in while it is stopped.
  bool ready = server.start(s.binary, db, {"--fast-hash"}, dir + "/server.log", error) && server.stop() == 0 &&
               fill_accounts(db, s.accounts) && server.start(s.binary, db, {"--fast-hash"}, dir + "/server.log", error);
  if (!ready) {
    std::fprintf(stderr, "cannot set up the server: %s\n", error.c_str());
    return 1;
  }
  const int port = server.port();

  std::atomic<bool> stop{false};
  std::uintmax_t largest_log = 0;
  std::thread watcher(watch_size, db + "-wal", std::cref(stop), std::ref(largest_log));
  std::vector<std::thread> slow;
  for (int i = 0; i < s.slow_clients; ++i) slow.emplace_back(run_slow_client, port, std::cref(stop));
  if (s.slow_clients > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));

  std::atomic<long> sent{0}, errors{0};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(s.clients));
  std::vector<std::thread> clients;
  const auto t0 = Clock::now();
  const auto deadline = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
  for (int c = 0; c < s.clients; ++c)
    clients.emplace_back(
        [&, c] { latencies[static_cast<size_t>(c)] = run_client(s, port, c, deadline, sent, errors); });
  for (auto& t : clients) t.join();
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  stop = true;
  watcher.join();
  for (auto& t : slow) t.join();

  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  std::printf("fairy-server upload benchmark: %ld accounts, %d clients, %d slow clients, %.1f s\n", s.accounts,
              s.clients, s.slow_clients, wall);
  std::printf("  uploads: %zu, %.0f per second, errors %ld\n", all.size(), static_cast<double>(all.size()) / wall,
              errors.load());
  std::printf("  latency: p50 %.2f ms, p99 %.2f ms, longest wait %.1f ms\n", percentile(all, 0.5),
              percentile(all, 0.99), all.empty() ? 0.0 : all.back());
  std::printf("  write-ahead log: largest %.1f MB\n", static_cast<double>(largest_log) / 1e6);

  int code = server.stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return errors.load() == 0 && code == 0 ? 0 : 1;
}
