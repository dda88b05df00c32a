// The services' clock on the stage: each call_after is a one-shot stage timer,
// so probes and advert counts run on the same clock as the game's timers
// (live or virtual).
#pragma once

#include <vector>

#include "platform/scheduler.h"
#include "platform/timer.h"

namespace platform {

class TimerScheduler : public Scheduler {
 public:
  TimerScheduler() = default;
  ~TimerScheduler() override;  // what has not fired yet never will
  TimerScheduler(const TimerScheduler&) = delete;
  TimerScheduler& operator=(const TimerScheduler&) = delete;

  void call_after(int ms, std::function<void()> fn) override;

 private:
  std::vector<TimerPtr> timers_;  // the stage holds timers weakly: we keep them
};

}  // namespace platform
