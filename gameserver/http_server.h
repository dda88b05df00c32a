// The HTTP server of fairy-server: httplib's, with connections that cannot
// keep a worker thread for long.
//
// A connection holds one worker thread for as long as it is open, so a client
// that trickles its bytes, or keeps its connection alive and idle, would keep
// that worker away from everyone else. Here each connection answers at most
// `max_requests` requests, waits at most `idle_time` for the next one, and each
// request must arrive whole within `request_time` of its first byte (and its
// answer be taken within `write_time`); a connection that misses a deadline is
// closed. With the pool larger than the slow clients expected at once, a
// normal request always finds a worker.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace gameserver {

struct ConnectionLimits {
  std::chrono::milliseconds request_time{5000};  // first byte to last byte of one request
  std::chrono::milliseconds idle_time{5000};     // a kept-alive connection waiting for a request
  std::chrono::milliseconds write_time{5000};    // sending one answer
  size_t max_requests = 100;                     // on one connection
};

class HttpServer : public httplib::Server {
 public:
  explicit HttpServer(const ConnectionLimits& limits);

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
};

}  // namespace gameserver
