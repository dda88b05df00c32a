// The command line of the game executable. Every option has a default (the
// game's, through LaunchSetup, or the engine's), so a plain start needs none;
// tests and tools use them to run the game headless against a given server,
// device and advert behaviour. The game adds options of its own to the line.
#pragma once

#include <cstdint>
#include <map>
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
  std::optional<uint64_t> seed;             // none: from the time (live) or 1 (headless)
  std::map<std::string, std::string> game;  // the game's own options by name, defaults filled in
  bool trace = false;                       // debug lines on stderr
  std::string assets;                       // the assets folder
  bool help = false;

  // The value of one of the game's own options ("" for a name it never gave).
  const std::string& game_option(const std::string& name) const;
};

// An option of the game's own: `name VALUE` (or `name=VALUE`) on the command line.
struct GameOption {
  std::string name;        // with its dashes: "--level"
  std::string value_name;  // for --help: "N"
  std::string help;        // one line for --help
  std::string value;       // the default
};

// What the game tells the command line: its defaults and its own options.
struct LaunchSetup {
  std::string server_url;  // the default game server address
  std::vector<GameOption> options;
};

// Reads argv[1 ...] over the defaults (the game's, the asset folder the build
// points at). False with a one-line reason in *error on a bad option.
bool parse_launch(const std::vector<std::string>& args, const LaunchSetup& setup, LaunchOptions* out,
                  std::string* error);

// Defaults only, as a start with no options would have them.
LaunchOptions default_launch(const LaunchSetup& setup);

// The text of --help.
std::string launch_usage(const std::string& program, const LaunchSetup& setup);

}  // namespace platform
