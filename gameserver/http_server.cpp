#include "gameserver/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace gameserver {

namespace {

using Clock = std::chrono::steady_clock;

// Longest single wait, so that an idle connection notices the server stopping.
constexpr auto kWaitSlice = std::chrono::milliseconds(100);

// Waits until `fd` is ready for `events` (or hung up), at most until `by`.
bool wait_ready(int fd, short events, Clock::time_point by) {
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(by - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

void address_of(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  auto* sa = reinterpret_cast<sockaddr*>(&addr);
  if ((peer ? getpeername(fd, sa, &len) : getsockname(fd, sa, &len)) != 0) return;
  char host[NI_MAXHOST];
  char serv[NI_MAXSERV];
  if (getnameinfo(sa, len, host, sizeof host, serv, sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) != 0) return;
  ip = host;
  port = std::atoi(serv);
}

// One connection's socket, read through a small buffer. Reads wait no longer
// than the deadline of the request in hand, writes no longer than the
// deadline of its answer; never a blocking call beyond them.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(int fd, std::chrono::milliseconds write_time) : fd_(fd), write_time_(write_time) {}

  void begin_request(Clock::time_point read_by) {
    read_by_ = read_by;
    write_by_.reset();
  }
  bool has_buffered() const { return off_ < len_; }
  bool missed_deadline() const { return missed_; }

  bool is_readable() const override { return has_buffered() || wait(POLLIN, read_by_); }
  bool is_writable() const override { return wait(POLLOUT, write_deadline()); }

  ssize_t read(char* ptr, size_t size) override {
    if (!has_buffered()) {
      if (!wait(POLLIN, read_by_)) return -1;
      ssize_t n = receive();
      if (n <= 0) return n;
    }
    size_t n = std::min(size, len_ - off_);
    std::memcpy(ptr, buf_.data() + off_, n);
    off_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!wait(POLLOUT, write_deadline())) return -1;
    for (;;) {
      ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

 private:
  Clock::time_point write_deadline() const {
    if (!write_by_) write_by_ = Clock::now() + write_time_;
    return *write_by_;
  }
  bool wait(short events, Clock::time_point by) const {
    if (wait_ready(fd_, events, by)) return true;
    missed_ = true;
    return false;
  }
  ssize_t receive() {
    for (;;) {
      ssize_t n = ::recv(fd_, buf_.data(), buf_.size(), MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        off_ = 0;
        len_ = static_cast<size_t>(n);
      }
      return n;
    }
  }

  int fd_;
  std::chrono::milliseconds write_time_;
  Clock::time_point read_by_{};
  mutable std::optional<Clock::time_point> write_by_;
  mutable bool missed_ = false;
  std::array<char, 4096> buf_{};
  size_t off_ = 0;
  size_t len_ = 0;
};

// Idle until the next request begins (true), in slices so that a stop of the
// server (its listening socket gone) is seen.
bool next_request_begins(const DeadlineStream& stream, Clock::time_point until,
                         const std::atomic<socket_t>& listening) {
  if (stream.has_buffered()) return true;
  while (listening != INVALID_SOCKET && Clock::now() < until) {
    if (wait_ready(stream.socket(), POLLIN, std::min(until, Clock::now() + kWaitSlice)))
      return listening != INVALID_SOCKET;
  }
  return false;
}

}  // namespace

HttpServer::HttpServer(const ConnectionLimits& limits) : limits_(limits) {
  // What the answers' Keep-Alive header tells the client.
  set_keep_alive_max_count(limits.max_requests);
  set_keep_alive_timeout(
      std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits.idle_time).count()));
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  // Answers go out in more than one write; without this the second would wait
  // for the client's delayed acknowledgement.
  int yes = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  DeadlineStream stream(sock, limits_.write_time);
  bool ok = true;
  for (size_t n = 1; n <= limits_.max_requests; ++n) {
    if (!next_request_begins(stream, Clock::now() + limits_.idle_time, svr_sock_)) break;
    stream.begin_request(Clock::now() + limits_.request_time);
    bool closed = false;
    ok = process_request(stream, n == limits_.max_requests, closed, nullptr);
    if (!ok || closed || stream.missed_deadline()) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace gameserver
