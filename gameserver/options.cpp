/*
 * Turns the command line into an Options value, or into a help request or a one-line error
 * message. parse_options walks the arguments once, splitting off any "=value", and checks each
 * value before storing it in a local copy that reaches the caller only on success. Plain
 * whole-number options are driven by a table, the rest by their own branches. The usage text is
 * written by hand, so a change to an option, range or default must be made there too.
 */
#include "gameserver/options.h"

#include <charconv>

namespace gameserver {
namespace {

// Takes the whole text or nothing: "80x", "+80" and an empty text fail, and out is then left as it
// was.
bool parse_int(const std::string& text, int lo, int hi, int& out) {
  // Nine characters make at most 999999999, which fits a 32-bit int; longer texts are refused even
  // if they are only leading zeros.
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The options that take a whole number in a range.
struct Count {
  const char* name;
  int lo, hi;
  // The member of Options the number goes to, so one branch of parse_options can serve every row.
  int Options::*field;
  const char* what;
};
// A row added here is parsed with no further code. The last column is worded to follow "bad" in
// the error message.
constexpr Count kCounts[] = {
    {"--threads", 1, 1024, &Options::threads, "thread count"},
    {"--request-timeout", 1, 600000, &Options::request_ms, "request time-out (ms)"},
    {"--idle-timeout", 1, 600000, &Options::idle_ms, "idle time-out (ms)"},
    {"--keep-alive-requests", 1, 100000, &Options::keep_alive_requests, "request count"},
};

// Null means the name is not in the table, and parse_options goes on to its other branches.
const Count* count_option(const std::string& name) {
  for (const Count& c : kCounts)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

const char* hash_cost_name(HashCost cost) {
  switch (cost) {
    case HashCost::min: return "min";
    case HashCost::interactive: return "interactive";
    case HashCost::moderate: return "moderate";
    case HashCost::sensitive: return "sensitive";
  }
  // Reached only by a value that is none of the four enumerators.
  return "?";
}

std::string usage_text(const std::string& program) {
  return "Usage: " + program +
         " --db FILE [options]\n"
         "\n"
         "Stand-in game server of the fairy game. Keeps every account in one SQLite\n"
         "file and answers the game's paths (lumounic.asp, lumoskorun.asp, ...).\n"
         "\n"
         "Options:\n"
         "  --db FILE          SQLite database (created with its schema on first start)\n"
         "  --port N           TCP port, 0 picks a free one (default 8642)\n"
         "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
         "  --threads N        HTTP worker threads, 1..1024 (default 256)\n"
         "  --request-timeout MS  time a request may take to arrive, from its first\n"
         "                     byte, 1..600000 ms (default 5000)\n"
         "  --idle-timeout MS  time a kept-alive connection may wait for its next\n"
         "                     request, 1..600000 ms (default 5000)\n"
         "  --keep-alive-requests N  requests on one connection, 1..100000 (default 100)\n"
         "  --hash-cost C      password hash limits: interactive (default), moderate,\n"
         "                     sensitive, or min (for tests only)\n"
         "  --fast-hash        same as --hash-cost min (tests only: weak hashes)\n"
         "  --sync-full        fsync every commit (PRAGMA synchronous=FULL)\n"
         "  --verbose          log one line per request to stderr (method, path, status)\n"
         "  --help             show this text\n"
         "\n"
         "Once listening it prints one line \"listening on ADDR:PORT\" to stdout.\n"
         "SIGINT or SIGTERM stops it cleanly.\n";
}

// On help or error, out is untouched. Arguments are handled from left to right and the first
// problem ends the parse, so --help wins over whatever follows it and needs no --db.
ParseResult parse_options(const std::vector<std::string>& args, Options& out, std::string& message) {
  Options o;
  bool have_db = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inline_value = false;
    if (name.rfind("--", 0) == 0) {
      // Cuts at the first '=' only, so "--db=a=b" names the file "a=b". Arguments without the
      // leading "--" are not split.
      auto eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        inline_value = true;
      }
    }
    // Gives the inline value if there is one, even an empty one, which the callers then reject.
    // Otherwise it takes the next argument and moves i past it, so the loop does not read it as an
    // option.
    auto take_value = [&]() -> bool {
      if (inline_value) return true;
      if (i + 1 >= args.size()) {
        message = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // Refuses "--verbose=1", and "--verbose=" as well, since the '=' alone sets inline_value.
    auto no_value = [&]() -> bool {
      if (inline_value) {
        message = "option " + name + " takes no value";
        return false;
      }
      return true;
    };

    if (name == "--help" || name == "-h") {
      if (!no_value()) return ParseResult::error;
      return ParseResult::help;
    } else if (name == "--port") {
      if (!take_value()) return ParseResult::error;
      // Port 0 is allowed: it asks for a free port.
      if (!parse_int(value, 0, 65535, o.port)) {
        message = "bad port '" + value + "': expected a whole number from 0 to 65535";
        return ParseResult::error;
      }
    } else if (name == "--db") {
      if (!take_value()) return ParseResult::error;
      if (value.empty()) {
        message = "--db needs a file name";
        return ParseResult::error;
      }
      o.db = value;
      have_db = true;
    } else if (name == "--bind") {
      if (!take_value()) return ParseResult::error;
      if (value.empty()) {
        message = "--bind needs an address";
        return ParseResult::error;
      }
      o.bind = value;
    } else if (const Count* c = count_option(name)) {
      if (!take_value()) return ParseResult::error;
      // The row gives both the range and the target. "--threads 2000" fails against 1..1024 with
      // "bad thread count '2000': expected 1 to 1024".
      if (!parse_int(value, c->lo, c->hi, o.*c->field)) {
        message = std::string("bad ") + c->what + " '" + value + "': expected " + std::to_string(c->lo) + " to " +
                  std::to_string(c->hi);
        return ParseResult::error;
      }
    } else if (name == "--hash-cost") {
      if (!take_value()) return ParseResult::error;
      if (value == "min") o.hash = HashCost::min;
      else if (value == "interactive") o.hash = HashCost::interactive;
      else if (value == "moderate") o.hash = HashCost::moderate;
      else if (value == "sensitive") o.hash = HashCost::sensitive;
      else {
        message = "bad hash cost '" + value + "': expected interactive, moderate, sensitive or min";
        return ParseResult::error;
      }
    } else if (name == "--fast-hash") {
      if (!no_value()) return ParseResult::error;
      // Writes the same field as --hash-cost, so whichever comes later on the line decides.
      o.hash = HashCost::min;
    } else if (name == "--sync-full") {
      if (!no_value()) return ParseResult::error;
      o.sync_full = true;
    } else if (name == "--verbose") {
      if (!no_value()) return ParseResult::error;
      o.verbose = true;
    } else {
      // Quotes args[i] rather than name, which has lost any "=value" part. Stray words without
      // dashes end here too.
      message = "unknown argument '" + args[i] + "' (see --help)";
      return ParseResult::error;
    }
  }
  // Checked after the loop, so a faulty argument is reported before a missing --db.
  if (!have_db) {
    message = "missing --db FILE (see --help)";
    return ParseResult::error;
  }
  out = o;
  return ParseResult::run;
}

}  // namespace gameserver
