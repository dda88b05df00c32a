/*
 * Turns the executable's arguments into one LaunchOptions and writes the matching help text.
 * Defaults from the game's setup are laid down first, and each argument then overrides one field,
 * so a later repeat of an option wins. Parsing stops at the first bad argument with a one-line
 * reason. Checks that involve two options wait until all arguments are read, so their order on the
 * line doesn't matter.
 */
#include "platform/launch.h"

#include <cerrno>
#include <cstdlib>

#ifndef FAIRY_ASSET_DIR
// Must be a string literal: launch_usage joins it to its neighbours at compile time.
#define FAIRY_ASSET_DIR "assets"
#endif

namespace platform {

const std::string& LaunchOptions::game_option(const std::string& name) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  auto it = game.find(name);
  return it == game.end() ? none : it->second;
}

LaunchOptions default_launch(const LaunchSetup& setup) {
  LaunchOptions o;
  o.server_url = setup.server_url;
  // Also registers the names: parse_launch recognises a game option by its key in this map.
  for (const GameOption& g : setup.options) o.game[g.name] = g.value;
  o.assets = FAIRY_ASSET_DIR;
  return o;
}

bool parse_launch(const std::vector<std::string>& args, const LaunchSetup& setup, LaunchOptions* out,
                  std::string* error) {
  // Filled locally and copied to *out only on success, so a failed parse leaves the caller's
  // options untouched.
  LaunchOptions o = default_launch(setup);
  auto bad = [error](std::string why) {
    *error = std::move(why);
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string opt = args[i], value;
    bool inline_value = false;
    if (size_t eq = opt.find('='); opt.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = opt.substr(eq + 1);
      opt.resize(eq);
      inline_value = true;
    }
    auto take = [&](std::string* v) {
      if (inline_value) {
        *v = value;
        return true;
      }
      // Advancing i consumes the next argument whatever it looks like, so "--script --trace" names
      // a file "--trace".
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      return true;
    };
    auto no_value = [&] { return !inline_value; };

    if (opt == "--headless" || opt == "--trace" || opt == "--help") {
      if (!no_value()) return bad(opt + " takes no value");
      if (opt == "--headless") o.headless = true;
      else if (opt == "--trace") o.trace = true;
      else o.help = true;
      continue;
    }
    bool game_option = o.game.count(opt) > 0;
    if (opt != "--script" && opt != "--server" && opt != "--device-id" && opt != "--ads" && opt != "--consent" &&
        opt != "--seed" && opt != "--assets" && !game_option)
      return bad("unknown option '" + args[i] + "'");
    std::string v;
    if (!take(&v)) return bad(opt + " needs a value");

    // Comes before the engine's options, so a game option with the same name as one of those takes
    // the value.
    if (game_option) {
      o.game[opt] = v;
    } else if (opt == "--script") {
      if (v.empty()) return bad("--script needs a file name");
      o.script = v;
    } else if (opt == "--server") {
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
        return bad("--server '" + v + "' is not an http:// or https:// address");
      // The prefix check has passed, so v isn't empty and back() is valid.
      if (v.back() != '/') v += '/';  // paths are appended to it
      o.server_url = v;
    } else if (opt == "--device-id") {
      o.device_id = v;
    } else if (opt == "--ads") {
      if (v == "fill") o.ads = LaunchOptions::Ads::Fill;
      else if (v == "nofill") o.ads = LaunchOptions::Ads::NoFill;
      else if (v == "noshow") o.ads = LaunchOptions::Ads::NoShow;
      else return bad("--ads '" + v + "' is not fill, nofill or noshow");
    } else if (opt == "--consent") {
      if (v == "required") o.consent = LaunchOptions::Consent::Required;
      else if (v == "given") o.consent = LaunchOptions::Consent::Given;
      else return bad("--consent '" + v + "' is not required or given");
    } else if (opt == "--seed") {
      char* end = nullptr;
      // strtoull sets errno on overflow but never clears it; a stale ERANGE would reject a good
      // seed.
      errno = 0;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // The minus is tested because strtoull accepts "-1" and wraps it to 2^64-1 without an error.
      if (v.empty() || v[0] == '-' || *end != '\0' || errno == ERANGE)
        return bad("--seed '" + v + "' is not a whole number from 0 to 2^64-1");
      o.seed = uint64_t(n);
    } else {
      if (v.empty()) return bad("--assets needs a folder");
      o.assets = v;
    }
  }
  // Help skips the pairing checks below, but a bad option anywhere on the line has already failed.
  if (o.help) {
    *out = o;
    return true;
  }
  if (o.headless && o.script.empty())
    return bad("--headless needs --script FILE (a run without a window has nothing else to do)");
  if (!o.headless && !o.script.empty()) return bad("--script needs --headless");
  *out = o;
  return true;
}

std::string launch_usage(const std::string& program, const LaunchSetup& setup) {
  std::string game;
  for (const GameOption& g : setup.options) {
    std::string head = "  " + g.name + " " + g.value_name;
    // Pads to column 25, in line with the fixed text: "  --level N" is 11 characters and gets 14
    // spaces. Heads of 24 or more get one.
    game += head + std::string(head.size() < 24 ? 25 - head.size() : 1, ' ') + g.help + "\n";
  }
  return "usage: " + program +
         " [options]\n"
         "  --headless             no window and no sound; run --script on the virtual clock\n"
         "  --script FILE          the scenario to run (see docs/scenarios.md)\n"
         "  --server URL           the game server's base address (default " +
         setup.server_url +
         ")\n"
         "  --device-id ID         the device identifier (default: this game's hash of the machine id; none headless)\n"
         "  --ads fill|nofill|noshow  advert behaviour (default fill)\n"
         "  --consent required|given  user consent (default given)\n"
         "  --seed N               seed of the random source\n" +
         game +
         "  --trace                debug lines on stderr\n"
         "  --assets DIR           the assets folder (default " FAIRY_ASSET_DIR
         ")\n"
         "  --help                 this text\n";
}

}  // namespace platform
