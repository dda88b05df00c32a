#include "platform/quit.h"

namespace platform {

void Quit::add_exiting_listener(std::function<void(ExitingEvent&)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

bool Quit::request_quit() {
  ExitingEvent event;
  // A copy: a listener may add another while we ask.
  auto listeners = listeners_;
  for (auto& l : listeners) l(event);
  return !event.cancelled;
}

}  // namespace platform
