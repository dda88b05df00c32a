#include "platform/reachability.h"

namespace platform {

// One start-to-stop run. Timers and probe answers keep it alive and check
// `stopped` first, so a stopped or destroyed monitor is never touched.
struct ReachabilityMonitor::Run {
  bool stopped = false;
  bool reported = false;
  bool last = false;
};

ReachabilityMonitor::ReachabilityMonitor(HttpClient& http, Scheduler& scheduler, std::string path, int interval_ms)
    : http_(http), scheduler_(scheduler), path_(std::move(path)), interval_ms_(interval_ms) {}

ReachabilityMonitor::~ReachabilityMonitor() { stop(); }

bool ReachabilityMonitor::running() const { return run_ != nullptr; }

void ReachabilityMonitor::start() {
  if (run_) return;
  run_ = std::make_shared<Run>();
  probe(run_);
}

void ReachabilityMonitor::stop() {
  if (!run_) return;
  run_->stopped = true;
  run_.reset();
}

void ReachabilityMonitor::probe(std::shared_ptr<Run> run) {
  http_.send({HttpMethod::head, path_, {}, false}, [this, run](const HttpResult& r) {
    if (run->stopped) return;
    bool available = r.status != 0;
    if (!run->reported || available != run->last) {
      run->reported = true;
      run->last = available;
      if (on_status) on_status(available);
      if (run->stopped) return;  // the handler stopped or destroyed the monitor
    }
    scheduler_.call_after(interval_ms_, [this, run] {
      if (!run->stopped) probe(run);
    });
  });
}

}  // namespace platform
