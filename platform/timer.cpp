#include "platform/timer.h"

#include <cmath>
#include <cstdio>

#include "platform/display.h"
#include "platform/stage.h"

namespace platform {

std::shared_ptr<Timer> Timer::create(DisplayObject* owner, double delay_ms, int repeat) {
  std::shared_ptr<Timer> t(new Timer());
  t->setDelay(delay_ms);
  t->repeat_ = repeat < 0 ? 0 : repeat;
  if (owner) {
    t->owner_ = owner->weak_from_this();
    t->owner_raw_ = owner;
    t->has_owner_ = true;
    if (auto o = t->owner_.lock()) o->adoptTimer(t);
  }
  return t;
}

void Timer::setDelay(double ms) {
  delay_ms_ = ms;
  // A timer never fires more often than once a millisecond.
  delay_us_ = std::max<int64_t>(1000, int64_t(std::llround(ms * 1000.0)));
}

bool Timer::dead() const {
  if (killed_) return true;
  if (!has_owner_) return false;
  // Asked before every event; owners live and die on this thread, so one that
  // has not expired stays while this runs.
  return owner_.expired() || owner_raw_->disposed();
}

void Timer::kill() {
  killed_ = true;
  running_ = false;
  on_tick_ = nullptr;
  on_complete_ = nullptr;
}

void Timer::start() {
  if (running_ || dead()) return;
  if (repeat_ > 0 && count_ >= repeat_) return;  // used up until reset
  Stage* stage = Stage::current();
  if (!stage) {
    std::fprintf(stderr, "timer: started with no stage; it will not fire\n");
    return;
  }
  running_ = true;
  due_us_ = stage->nowMicros() + delay_us_;
  order_ = stage->timer_order_++;
  ++generation_;
  stage->schedule(shared_from_this());
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
  running_ = false;
  count_ = 0;
}

void Timer::fire() {
  if (!running_) return;
  if (dead()) {
    running_ = false;
    return;
  }
  auto self = shared_from_this();  // the handler may drop the last owner of this timer
  ++count_;
  bool last = repeat_ > 0 && count_ >= repeat_;
  if (last) running_ = false;
  uint64_t gen = generation_;
  if (on_tick_) {
    auto fn = on_tick_;
    fn();
  }
  if (last) {
    if (on_complete_ && !dead()) {
      auto fn = on_complete_;
      fn();
    }
  } else if (running_ && generation_ == gen) {
    due_us_ += delay_us_;
  }
}

}  // namespace platform
