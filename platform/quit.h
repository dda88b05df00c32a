// Quitting: an "exiting" event that any listener may cancel.
#pragma once

#include <functional>
#include <vector>

namespace platform {

struct ExitingEvent {
  bool cancelled = false;
  void cancel() { cancelled = true; }
};

class Quit {
 public:
  void add_exiting_listener(std::function<void(ExitingEvent&)> listener);
  // Asks every listener in the order added; true when none cancelled and the
  // application should go on quitting.
  bool request_quit();

 private:
  std::vector<std::function<void(ExitingEvent&)>> listeners_;
};

}  // namespace platform
