#include "platform/inbox.h"

namespace platform {

void Inbox::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    queue_.push_back(std::move(fn));
  }
  cv_.notify_all();
}

void Inbox::begin_work() {
  std::lock_guard<std::mutex> lock(mu_);
  ++in_flight_;
}

void Inbox::end_work() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (in_flight_ > 0) --in_flight_;
  }
  cv_.notify_all();
}

int Inbox::in_flight() const {
  std::lock_guard<std::mutex> lock(mu_);
  return in_flight_;
}

bool Inbox::empty() const {
  std::lock_guard<std::mutex> lock(mu_);
  return queue_.empty();
}

int Inbox::drain() {
  // The loop drains before every event: an empty inbox makes no batch.
  if (empty()) return 0;
  // Take only what is queued now: a completion that posts again runs next time.
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mu_);
    batch.swap(queue_);
  }
  int n = 0;
  for (auto& fn : batch) {
    if (fn) fn();
    ++n;
  }
  return n;
}

bool Inbox::wait(std::chrono::milliseconds max) {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, max, [this] { return !queue_.empty(); });
}

}  // namespace platform
