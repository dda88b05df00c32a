/*
 * Keeps each one-shot timer alive until it fires, then drops it before running the callback.
 */
#include "platform/timer_scheduler.h"

#include <algorithm>

namespace platform {

TimerScheduler::~TimerScheduler() {
  for (auto& t : timers_) t->kill();
}

void TimerScheduler::call_after(int ms, std::function<void()> fn) {
  TimerPtr t = Timer::create(nullptr, std::max(ms, 1), 1);
  // The handler captures a raw pointer because a shared one would make the timer own itself.
  Timer* raw = t.get();
  t->onTick([this, raw, fn = std::move(fn)] {
    auto keep = fn;  // dropping the timer below drops this handler too
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [raw](const TimerPtr& p) { return p.get() == raw; }),
                  timers_.end());
    if (keep) keep();
  });
  timers_.push_back(t);
  t->start();
}

}  // namespace platform
