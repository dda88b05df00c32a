// Repeating timers on the stage's virtual clock.
//
// The first tick comes one full delay after start; ticks follow every delay
// by the clock, not by frames. start() of a running timer changes nothing;
// stop() keeps the count of ticks delivered, so stop then start goes on
// counting; reset() stops and sets the count to 0. A timer whose repeat count
// is used up stops and fires no more. A stopped timer delivers no tick that
// was already due. Ticks due at the same instant fire in the order in which
// their timers were started, and before a frame tick due at that instant.
//
// A timer belongs to an owner object: once the owner is disposed or gone the
// timer is dead. The stage keeps only weak references, so dropping the last
// shared_ptr to a timer ends it as well.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class DisplayObject;
class Stage;

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  // repeat 0 means for ever. The owner may be null (a timer of the stage itself).
  static std::shared_ptr<Timer> create(DisplayObject* owner, double delay_ms, int repeat = 0);

  void onTick(std::function<void()> fn) { on_tick_ = std::move(fn); }
  void onComplete(std::function<void()> fn) { on_complete_ = std::move(fn); }

  void start();
  void stop();
  void reset();

  bool running() const { return running_; }
  int currentCount() const { return count_; }
  int repeatCount() const { return repeat_; }
  double delay() const { return delay_ms_; }
  void setDelay(double ms);
  bool dead() const;

  // Drops the handlers and stops for good (the owner was disposed).
  void kill();

 private:
  friend class Stage;
  Timer() = default;
  void fire();  // called by the stage when due

  std::weak_ptr<DisplayObject> owner_;
  const DisplayObject* owner_raw_ = nullptr;  // read only while owner_ has not expired
  bool has_owner_ = false;
  bool killed_ = false;
  double delay_ms_ = 1000;
  int64_t delay_us_ = 1000000;
  int repeat_ = 0;
  int count_ = 0;
  bool running_ = false;
  int64_t due_us_ = 0;
  uint64_t order_ = 0;       // start order, for ticks due at one instant
  uint64_t generation_ = 0;  // bumped by every start, to notice a restart inside a tick
  std::function<void()> on_tick_, on_complete_;
};

using TimerPtr = std::shared_ptr<Timer>;

}  // namespace platform
