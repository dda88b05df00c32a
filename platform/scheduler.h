// A clock for services that act later (probe intervals, an advert's close count).
// Live, it is the engine's timers; headless, the virtual clock; in tests, a fake.
// Everything scheduled runs on the main loop.
#pragma once

#include <functional>

namespace platform {

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Run fn once, ms milliseconds from now. Callers guard fn themselves against
  // having gone away: there is no cancel.
  virtual void call_after(int ms, std::function<void()> fn) = 0;
};

}  // namespace platform
