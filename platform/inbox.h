// The main loop's inbox: the one way for work done on another thread (an HTTP
// exchange, a reachability probe) to reach the game. Workers post a completion;
// the main loop runs completions one at a time, between its other events.
//
// Work in flight is counted so that a headless run can hold its virtual clock
// still until every answer is in: the same inputs then give the same run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class Inbox {
 public:
  // Any thread: queue a completion for the main loop.
  void post(std::function<void()> fn);

  // Any thread: count work that will post a completion later.
  void begin_work();
  void end_work();
  int in_flight() const;

  // Main thread: run the completions posted so far, in order. Returns how many ran.
  int drain();

  // Main thread: block until a completion is posted (true) or max passes (false).
  bool wait(std::chrono::milliseconds max);

  bool empty() const;

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  int in_flight_ = 0;
};

}  // namespace platform
