// Test helpers: a scheduler the test drives by hand, a loop that drains the
// inbox, and local servers on free loopback ports.
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/inbox.h"
#include "platform/scheduler.h"

namespace test {

// Virtual time: nothing runs until the test says so.
class ManualScheduler : public platform::Scheduler {
 public:
  void call_after(int ms, std::function<void()> fn) override { due.push_back({ms, std::move(fn)}); }
  // Runs what is due now (as if the clock jumped past every delay).
  void run_all() {
    auto now = std::move(due);
    due.clear();
    for (auto& d : now) d.fn();
  }
  struct Due {
    int ms;
    std::function<void()> fn;
  };
  std::vector<Due> due;
};

// The main loop of a test: drain until `done` holds. The limit only keeps a
// broken test from hanging; nothing here measures time.
inline bool pump_until(platform::Inbox& inbox, const std::function<bool()>& done,
                       std::chrono::seconds limit = std::chrono::seconds(20)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    inbox.wait(std::chrono::milliseconds(20));
    inbox.drain();
  }
  return true;
}

// A cpp-httplib server on a loopback port, in its own thread.
class LocalServer {
 public:
  httplib::Server http;

  // port 0: any free port.
  bool start(int port = 0) {
    // One request per connection, so stop() need not wait for idle keep-alives.
    http.set_keep_alive_max_count(1);
    if (port == 0) {
      port_ = http.bind_to_any_port("127.0.0.1");
    } else {
      port_ = http.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();
    return true;
  }
  void stop() {
    http.stop();
    if (thread_.joinable()) thread_.join();
  }
  ~LocalServer() { stop(); }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int port_ = -1;
  std::thread thread_;
};

// Accepts connections and closes them without a word.
class ClosingServer {
 public:
  ClosingServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 4);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0 || stop_) {
          if (c >= 0) close(c);
          return;
        }
        close(c);
      }
    });
  }
  ~ClosingServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(fd_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A gate a server handler waits at until the test opens it.
class Gate {
 public:
  void open() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      open_ = true;
    }
    cv_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool open_ = false;
};

}  // namespace test
