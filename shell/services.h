// What the game shell sets up and calls on the platform. The program's main
// builds these and hands them to the root; tests build them the same way.
#pragma once

#include <functional>
#include <string>

namespace platform {
class Stage;
class Library;
class HttpClient;
class Scheduler;
class AdService;
class SoundLibrary;
class Quit;
}  // namespace platform

namespace shell {

struct Services {
  platform::Stage* stage = nullptr;
  platform::Library* library = nullptr;
  platform::HttpClient* http = nullptr;
  platform::Scheduler* scheduler = nullptr;
  platform::AdService* ads = nullptr;
  platform::SoundLibrary* sounds = nullptr;
  platform::Quit* quit = nullptr;
  std::string device_id;                             // what the device identifier service gives ("" for none)
  std::string test_nickname;                         // empty: no test mode
  std::function<void(const std::string&)> trace;     // debug lines; null when off
  std::function<void(const std::string&)> open_url;  // system browser
  std::function<void()> end_program;                 // ends the run once the handler is done (quit)
};

}  // namespace shell
