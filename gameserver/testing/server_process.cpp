/*
 * Runs a server binary as a child process with its stdout caught in a pipe, either to its end with
 * the output collected or in the background until told to stop. start() spawns the child, reads
 * the pipe up to the first full line and takes the port from it; its failure paths after the spawn
 * end in stop(), which signals, waits and reaps. A pid_ above zero marks a child still to be
 * reaped, so start() refuses while there is one and the destructor kills it.
 */
#include "gameserver/testing/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace gameserver::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the strings' own buffers, so `binary` and `args` must stay alive and
// unchanged until the spawn has returned. The null ends the list.
std::vector<char*> argv_of(const std::string& binary, const std::vector<std::string>& args) {
  std::vector<char*> v;
  v.push_back(const_cast<char*>(binary.c_str()));
  for (const auto& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// Folds both kinds of ending into one number, as a shell does: exit(3) gives 3, death by SIGKILL
// (9) gives 128 + 9 = 137.
int status_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for `pid` until `deadline`; true with `status` when it ended.
bool wait_until(pid_t pid, Clock::time_point deadline, int& status) {
  // waitpid has no timeout, hence the polling with WNOHANG. The child is checked before the clock,
  // so even a deadline already past gets one look.
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;  // already reaped
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

ExitResult run_to_exit(const std::string& binary, const std::vector<std::string>& args,
                       std::chrono::milliseconds timeout) {
  ExitResult result;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  auto argv = argv_of(binary, args);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, binary.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its write ends: while it held them, read would never report end of file
  // and the loop below would run to the deadline.
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    result.err = std::string("posix_spawn: ") + std::strerror(rc);
    return result;
  }
  auto deadline = Clock::now() + timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0 && Clock::now() < deadline) {
    // Both pipes are drained together, so a child that fills one while the other is quiet does not
    // block. The 50 ms cap brings the loop back to its deadline check.
    int n = poll(fds, 2, 50);
    if (n <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  if (wait_until(pid, deadline, status)) {
    result.exited = true;
    result.code = status_code(status);
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return result;
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) stop(SIGKILL, std::chrono::seconds(5));
}

bool ServerProcess::start(const std::string& binary, const std::string& db, const std::vector<std::string>& args,
                          const std::string& stderr_file, std::string& error, std::chrono::milliseconds timeout) {
  if (pid_ > 0) {
    error = "already running";
    return false;
  }
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  if (!stderr_file.empty())
    posix_spawn_file_actions_addopen(&fa, 2, stderr_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  std::vector<std::string> full{"--port", "0", "--db", db};
  full.insert(full.end(), args.begin(), args.end());
  auto argv = argv_of(binary, full);
  int rc = posix_spawn(&pid_, binary.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    pid_ = -1;
    error = "cannot start " + binary + ": " + std::strerror(rc);
    return false;
  }
  out_fd_ = out[0];

  // Read stdout up to the first line.
  std::string line;
  auto deadline = Clock::now() + timeout;
  while (line.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      error = "no 'listening on' line within the time limit";
      stop(SIGKILL);
      return false;
    }
    pollfd p{out_fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) <= 0) continue;
    char buf[256];
    ssize_t got = read(out_fd_, buf, sizeof buf);
    if (got <= 0) {
      // stop() comes first here because its result goes into the message. If the child has already
      // exited, the signal changes nothing and its own status is returned.
      int code = stop(SIGKILL);
      error = "the server ended before listening (exit " + std::to_string(code) + ")";
      return false;
    }
    line.append(buf, static_cast<size_t>(got));
  }
  line.resize(line.find('\n'));
  // The last colon is the one before the port, even if the host part has colons too: "listening on
  // HOST:40123" gives 40123. Without digits atoi gives 0, which the check below rejects.
  auto colon = line.rfind(':');
  if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
    error = "unexpected first line: " + line;
    stop(SIGKILL);
    return false;
  }
  port_ = std::atoi(line.c_str() + colon + 1);
  if (port_ <= 0) {
    error = "bad port in: " + line;
    stop(SIGKILL);
    return false;
  }
  return true;
}

int ServerProcess::stop(int sig, std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return -1;
  kill(pid_, sig);
  int status = 0;
  int code = -1;
  if (wait_until(pid_, Clock::now() + timeout, status)) {
    code = status_code(status);
  } else {
    // SIGKILL cannot be caught, so the wait may block. `code` stays -1 to tell this forced end
    // from one within the timeout.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  out_fd_ = -1;
  pid_ = -1;
  port_ = -1;
  return code;
}

}  // namespace gameserver::testing
