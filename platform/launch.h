// The command line of the game executable. Every option has a default from the
// build settings, so a plain start needs none; tests and tools use them to run
// the game headless against a given server, device and advert behaviour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct LaunchOptions {
  enum class Ads { Fill, NoFill, NoShow };  // adverts load and show; never load; load but never show
  enum class Consent { Required, Given };

  bool headless = false;
  std::string script;                    // scenario file, with headless
  std::string server_url;                // the game server's base address
  std::optional<std::string> device_id;  // none: the platform gives no identifier
  Ads ads = Ads::Fill;
  Consent consent = Consent::Given;
  std::optional<uint64_t> seed;          // none: from the time (live) or 1 (headless)
  std::string test_nickname;             // empty: no test mode
  bool trace = false;                    // debug lines on stderr
  std::string assets;                    // the assets folder
  bool help = false;
};

// Reads argv[1 ...] over the defaults (build settings, the asset folder the
// build points at). False with a one-line reason in *error on a bad option.
bool parse_launch(const std::vector<std::string>& args, LaunchOptions* out, std::string* error);

// Defaults only, as a start with no options would have them.
LaunchOptions default_launch();

// The text of --help.
std::string launch_usage(const std::string& program);

}  // namespace platform
