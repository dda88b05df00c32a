// fairy-gate: a loopback TCP gate in front of the stand-in server, for tests of
// a game that starts offline. The first N connections are closed unanswered
// (the server looks unreachable), later ones are passed through to the server.
// Counting connections, not seconds, keeps a headless run reproducible.
//
//   fairy-gate --target PORT --refuse N   prints "listening on 127.0.0.1:PORT"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int connect_to(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(s);
    return -1;
  }
  return s;
}

void pipe_both(int a, int b) {
  char buf[16384];
  pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, 30000) <= 0) break;
    bool done = false;
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0 || write(fds[1 - i].fd, buf, size_t(n)) != n) done = true;
    }
    if (done) break;
  }
  close(a);
  close(b);
}

}  // namespace

int main(int argc, char** argv) {
  int target = -1;
  long refuse = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    if (k == "--target") target = std::atoi(argv[i + 1]);
    else if (k == "--refuse") refuse = std::atol(argv[i + 1]);
    else {
      std::fprintf(stderr, "fairy-gate: unknown option %s\n", k.c_str());
      return 2;
    }
  }
  if (target <= 0 || target > 65535 || refuse < 0) {
    std::fprintf(stderr, "fairy-gate: usage: fairy-gate --target PORT --refuse N\n");
    return 2;
  }
  int ls = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (bind(ls, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(ls, 64) != 0 ||
      getsockname(ls, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    std::perror("fairy-gate");
    return 1;
  }
  std::printf("listening on 127.0.0.1:%d\n", ntohs(a.sin_port));
  std::fflush(stdout);
  for (;;) {
    int c = accept(ls, nullptr, nullptr);
    if (c < 0) continue;
    if (refuse > 0) {
      --refuse;
      close(c);
      continue;
    }
    int s = connect_to(target);
    if (s < 0) {
      close(c);
      continue;
    }
    std::thread(pipe_both, c, s).detach();
  }
}
