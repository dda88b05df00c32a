// Starts the real fairy-server binary as a child process (posix_spawn, no
// shell) for the tests and the benchmark, and learns its port from the
// "listening on ADDR:PORT" line it prints.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace gameserver::testing {

struct ExitResult {
  bool exited = false;  // false: still running at the deadline (then killed)
  int code = -1;        // exit status, or 128 + signal
  std::string out;      // what it printed on stdout
  std::string err;      // and on stderr
};

// Runs the binary with `args` to its end (at most `timeout`).
ExitResult run_to_exit(const std::string& binary, const std::vector<std::string>& args,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts `binary --port 0 --db DB ARGS...` and waits for its port line.
  // stderr goes to `stderr_file` (appended). False with `error` set on failure.
  bool start(const std::string& binary, const std::string& db, const std::vector<std::string>& args,
             const std::string& stderr_file, std::string& error,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Sends `sig` and waits for the exit; returns the exit code (128 + signal
  // when killed by one), -1 when it had to be killed after the timeout.
  int stop(int sig = 15, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int port_ = -1;
};

}  // namespace gameserver::testing
