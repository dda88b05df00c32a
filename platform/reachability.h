// Watches whether the game server answers. It reports its first finding after
// start and then only changes; "reachable" means the server answered at all,
// whatever the status. Probes go through the HTTP client, so they never block
// the loop, and the pause between probes runs on the given scheduler.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/http.h"
#include "platform/scheduler.h"

namespace platform {

class ReachabilityMonitor {
 public:
  // Probes `path` under the client's base address ("" is the base itself).
  static constexpr int default_interval_ms = 3000;
  ReachabilityMonitor(HttpClient& http, Scheduler& scheduler, std::string path = "",
                      int interval_ms = default_interval_ms);
  ~ReachabilityMonitor();  // stop()
  ReachabilityMonitor(const ReachabilityMonitor&) = delete;
  ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

  // Called on the main loop with the server's availability.
  std::function<void(bool available)> on_status;

  // Starting a running monitor changes nothing; a monitor started again after
  // a stop reports its first finding anew.
  void start();
  // From now on nothing is reported, not even the answer of a probe in flight.
  void stop();
  bool running() const;

 private:
  struct Run;
  void probe(std::shared_ptr<Run> run);

  HttpClient& http_;
  Scheduler& scheduler_;
  std::string path_;
  int interval_ms_;
  std::shared_ptr<Run> run_;  // the current run; probes and timers hold it too
};

}  // namespace platform
