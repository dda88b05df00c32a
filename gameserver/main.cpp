// fairy-server: the stand-in game server. Arguments, start-up and shutdown.
#include <httplib.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "gameserver/http_server.h"
#include "gameserver/options.h"
#include "gameserver/passwords.h"
#include "gameserver/routes.h"
#include "gameserver/store.h"

namespace {

gameserver::ConnectionLimits connection_limits(const gameserver::Options& opt) {
  gameserver::ConnectionLimits l;
  l.request_time = std::chrono::milliseconds(opt.request_ms);
  l.idle_time = std::chrono::milliseconds(opt.idle_ms);
  l.max_requests = static_cast<size_t>(opt.keep_alive_requests);
  return l;
}

// Takes the port; false after a clear line on stderr. Done before the database
// is opened, so that a server that cannot listen leaves no file behind.
bool bind_port(httplib::Server& server, const gameserver::Options& opt, int& port) {
  errno = 0;
  port = -1;
  if (opt.port == 0) {
    port = server.bind_to_any_port(opt.bind);
  } else if (server.bind_to_port(opt.bind, opt.port)) {
    port = opt.port;
  }
  if (port >= 0) return true;
  int e = errno;
  std::string why = (e == EADDRINUSE || e == EADDRNOTAVAIL || e == EACCES) ? std::strerror(e)
                                                                           : "port in use, or address not available";
  std::fprintf(stderr, "fairy-server: cannot listen on %s:%d: %s\n", opt.bind.c_str(), opt.port, why.c_str());
  return false;
}

// Serves until SIGINT or SIGTERM, which one thread waits for and then stops
// the server. False when the server stopped with an error.
bool serve(httplib::Server& server) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGUSR1);
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&set, &sig);
    if (sig != SIGUSR1) std::fprintf(stderr, "fairy-server: signal %d, stopping\n", sig);
    // stop() is a no-op until the accept loop runs; repeat until it has ended.
    while (!done) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  bool ok = server.listen_after_bind();
  done = true;
  pthread_kill(waiter.native_handle(), SIGUSR1);
  waiter.join();
  return ok;
}

int run(const gameserver::Options& opt) {
  if (!gameserver::Passwords::init_library()) {
    std::fprintf(stderr, "fairy-server: libsodium failed to start\n");
    return 1;
  }

  gameserver::HttpServer server(connection_limits(opt));
  // Our own socket options: SO_REUSEADDR only. (httplib's default sets
  // SO_REUSEPORT, which would let a second server share a port in use.)
  std::atomic<int> listen_fd{-1};
  server.set_socket_options([&](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_fd = sock;
  });
  int port = -1;
  if (!bind_port(server, opt, port)) return 1;
  // httplib listens with a backlog of 5, too few for a burst of clients.
  if (listen_fd >= 0) ::listen(listen_fd, 1024);

  std::string error;
  int hw = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int readers = std::clamp(opt.threads, 1, std::max(4, hw));
  auto store = gameserver::Store::open(opt.db, opt.sync_full, readers, error);
  if (!store) {
    std::fprintf(stderr, "fairy-server: %s\n", error.c_str());
    return 1;
  }
  gameserver::Passwords passwords(opt.hash, std::max(2, hw / 2));
  gameserver::Limits limits;

  server.set_payload_max_length(limits.max_body);
  int threads = opt.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  gameserver::install_routes(server, *store, passwords, limits, opt.verbose);

  bool ipv6 = opt.bind.find(':') != std::string::npos;
  std::printf("listening on %s%s%s:%d\n", ipv6 ? "[" : "", opt.bind.c_str(), ipv6 ? "]" : "", port);
  std::fflush(stdout);
  std::fprintf(stderr, "fairy-server: database %s, %d threads, password hash %s\n", opt.db.c_str(), opt.threads,
               gameserver::hash_cost_name(opt.hash));

  bool ok = serve(server);
  store.reset();  // checkpoints the WAL
  if (!ok) {
    std::fprintf(stderr, "fairy-server: the server stopped with an error\n");
    return 1;
  }
  std::fprintf(stderr, "fairy-server: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  gameserver::Options opt;
  std::string message;
  std::string program = argc > 0 ? argv[0] : "fairy-server";
  switch (gameserver::parse_options(args, opt, message)) {
    case gameserver::ParseResult::help: std::fputs(gameserver::usage_text(program).c_str(), stdout); return 0;
    case gameserver::ParseResult::error: std::fprintf(stderr, "fairy-server: %s\n", message.c_str()); return 2;
    case gameserver::ParseResult::run: break;
  }

  // Before any thread starts: block the stop signals (one thread waits for
  // them) and ignore SIGPIPE from clients that hang up.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signal(SIGPIPE, SIG_IGN);

  return run(opt);
}
