// The game run headless by a test runner: SIGTERM and SIGINT end it soon,
// with 128 + the signal's number, instead of being swallowed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts the game on a script that prints a line and then waits a hundred hours of
// game time; returns its pid once the line is out (-1 if it never came).
pid_t start_game(const fs::path& script, int* out_fd) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    // Nothing listens on the discard port: requests fail at once.
    execl(FAIRY_GAME_BIN, FAIRY_GAME_BIN, "--headless", "--script", script.c_str(), "--server", "http://127.0.0.1:9/",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  *out_fd = pipe_fds[0];
  pollfd p{pipe_fds[0], POLLIN, 0};
  char c = 0;
  if (poll(&p, 1, 20000) != 1 || read(pipe_fds[0], &c, 1) != 1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

// Waits up to `limit` for the child; its wait status, or -1 when it had to be killed.
int wait_for(pid_t pid, std::chrono::seconds limit) {
  auto end = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(HeadlessStop, SigtermAndSigintEndTheRun) {
  fs::path script = fs::temp_directory_path() / ("fairy-stop-" + std::to_string(getpid()) + ".scn");
  std::ofstream(script) << "print 1\nwait 360000000\n";
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    int out = -1;
    pid_t pid = start_game(script, &out);
    ASSERT_GT(pid, 0) << "the game did not start its script";
    kill(pid, sig);
    int status = wait_for(pid, std::chrono::seconds(10));
    close(out);
    ASSERT_NE(status, -1) << "still running 10 s after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without its own exit";
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
  }
  fs::remove(script);
}

}  // namespace
