/*
 * Checks how a command line becomes launch options, and how a run that cannot start comes to its
 * end. The parser and the usage text are called directly with a small setup that has one option of
 * the game's own. The remaining tests go through run_app with a build hook that only sets a flag,
 * then look at the exit status, the captured stderr and that flag. Status 2 is expected for a bad
 * option or an assets folder without symbols, status 1 for a missing stage size or a broken symbol
 * file.
 */
#include "platform/launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/app.h"

using namespace platform;

namespace {

// A game's defaults and one option of its own; the engine knows no other.
const LaunchSetup kSetup{"http://127.0.0.1:8642/", {{"--level", "N", "the level to start on", "1"}}};

// Leaves build unset, so a test that calls run_app puts in its own. Both stage sizes are above
// zero because a zero height alone stops the start.
GameHooks stand_in_game() {
  GameHooks hooks;
  hooks.stage_width = 800;
  hooks.stage_height = 480;
  hooks.launch = kSetup;
  return hooks;
}

struct LaunchCase {
  std::vector<std::string> args;
  const char* error;  // a part of the message, or null for a good line
  // Called only when error is null, which is why the rows for faults can leave it empty.
  std::function<bool(const LaunchOptions&)> check;
};

// Each row is parsed into fresh options, so nothing carries over from the row before.
TEST(Launch, OptionsAndTheirFaults) {
  using O = LaunchOptions;
  const LaunchCase cases[] = {
      {{},
       nullptr,
       [](const O& o) {
         // An empty line leaves the setup's own defaults in force. The device id and the seed are
         // tested for being absent, which is not the same as the empty id that "--device-id="
         // gives further down. A name the setup does not list reads as an empty string.
         return !o.headless && o.server_url == kSetup.server_url && !o.device_id && o.ads == O::Ads::Fill &&
                o.consent == O::Consent::Given && !o.seed && o.game_option("--level") == "1" &&
                o.game_option("--other").empty() && !o.trace && !o.assets.empty();
       }},
      {{"--headless", "--script", "a.scn", "--trace"},
       nullptr,
       [](const O& o) { return o.headless && o.script == "a.scn" && o.trace; }},
      {{"--server", "http://127.0.0.1:9/base"},
       nullptr,
       [](const O& o) { return o.server_url == "http://127.0.0.1:9/base/"; }},
      {{"--server=https://x.example/"}, nullptr, [](const O& o) { return o.server_url == "https://x.example/"; }},
      {{"--device-id", "abc-1"}, nullptr, [](const O& o) { return o.device_id == "abc-1"; }},
      {{"--device-id="}, nullptr, [](const O& o) { return o.device_id == ""; }},
      {{"--ads", "nofill"}, nullptr, [](const O& o) { return o.ads == O::Ads::NoFill; }},
      {{"--ads", "noshow"}, nullptr, [](const O& o) { return o.ads == O::Ads::NoShow; }},
      {{"--consent", "required"}, nullptr, [](const O& o) { return o.consent == O::Consent::Required; }},
      {{"--seed", "18446744073709551615"}, nullptr, [](const O& o) { return o.seed == UINT64_MAX; }},
      {{"--level", "3"}, nullptr, [](const O& o) { return o.game_option("--level") == "3"; }},
      {{"--level="}, nullptr, [](const O& o) { return o.game_option("--level").empty(); }},
      {{"--level"}, "--level needs a value", nullptr},
      {{"--test-nickname", "tester"}, "unknown option '--test-nickname'", nullptr},
      {{"--assets", "/tmp/a"}, nullptr, [](const O& o) { return o.assets == "/tmp/a"; }},
      {{"--help", "--ads", "nofill"}, nullptr, [](const O& o) { return o.help; }},
      {{"--bogus"}, "unknown option '--bogus'", nullptr},
      {{"--ads", "some"}, "--ads 'some'", nullptr},
      {{"--consent"}, "--consent needs a value", nullptr},
      {{"--seed", "-3"}, "--seed '-3'", nullptr},
      {{"--seed", "18446744073709551616"}, "--seed", nullptr},
      {{"--seed", "12x"}, "--seed '12x'", nullptr},
      {{"--server", "ftp://host/"}, "--server 'ftp://host/'", nullptr},
      {{"--headless"}, "--headless needs --script", nullptr},
      {{"--script", "a.scn"}, "--script needs --headless", nullptr},
      {{"--trace=1"}, "--trace takes no value", nullptr},
      {{"headless"}, "unknown option 'headless'", nullptr},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    // Puts the joined arguments into the failure message; without them a failing row could not be
    // told from its neighbours.
    SCOPED_TRACE(line);
    LaunchOptions o;
    std::string err;
    bool ok = parse_launch(c.args, kSetup, &o, &err);
    if (c.error) {
      EXPECT_FALSE(ok);
      // Only a part of the message is compared, so its wording around the option and the value may
      // change.
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    } else {
      // ASSERT leaves the whole test here, so check never reads options from a refused line.
      ASSERT_TRUE(ok) << err;
      EXPECT_TRUE(c.check(o));
    }
  }
}

// --help lists the game's own options among the engine's, with the game's defaults.
TEST(Launch, UsageNamesTheGamesOptions) {
  std::string usage = launch_usage("fairy", kSetup);
  // One search over three joined lines proves their order as well as their text: the game's
  // --level stands directly between --seed and --trace, in the same columns.
  EXPECT_NE(usage.find("  --seed N               seed of the random source\n"
                       "  --level N              the level to start on\n"
                       "  --trace "),
            std::string::npos)
      << usage;
  EXPECT_NE(usage.find("(default http://127.0.0.1:8642/)"), std::string::npos) << usage;
}

TEST(Launch, BadStartEndsWithStatus2AndOneLineBeforeTheGameStarts) {
  // Must outlive the table below, which keeps a bare pointer into this string.
  std::string empty = testing::TempDir() + "launch_empty_assets";
  std::filesystem::create_directories(empty);
  struct {
    std::vector<const char*> args;
    std::vector<std::string> said;
  } cases[] = {
      {{"--ads", "maybe"}, {"--ads 'maybe'"}},
      {{"--assets", "/no/such/folder"}, {"'/no/such/folder'", "--assets DIR"}},
      {{"--assets", empty.c_str()}, {empty + "/symbols", "--assets DIR"}},  // a folder without its symbols
  };
  for (const auto& c : cases) {
    // Set anew for each case, since the hook captures it by reference.
    bool built = false;
    GameHooks hooks = stand_in_game();
    hooks.build = [&built](Stage&, Library&, const LaunchOptions&) {
      built = true;
      return GameRoot{};
    };
    // The first entry is the program name, as main would receive it; the options follow.
    std::vector<const char*> argv = {"fairy"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    testing::internal::CaptureStderr();
    int status = run_app(int(argv.size()), const_cast<char**>(argv.data()), hooks);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(built);
    // Exactly one newline means one message and no usage text after it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const auto& words : c.said) EXPECT_NE(err.find(words), std::string::npos) << err;
  }
}

// The stage is the game's to size: a game that gives none never starts.
TEST(Launch, NoStageSizeStopsTheGameAtStart) {
  bool built = false;
  GameHooks hooks = stand_in_game();
  // The width stays 800, so one missing dimension is enough to stop the start.
  hooks.stage_height = 0;
  hooks.build = [&built](Stage&, Library&, const LaunchOptions&) {
    built = true;
    return GameRoot{};
  };
  std::string assets = std::string(FAIRY_SOURCE_DIR) + "/tests/scenario/assets";
  const char* argv[] = {"fairy", "--headless", "--script", "none.scn", "--assets", assets.c_str()};
  testing::internal::CaptureStderr();
  // The 6 counts the entries of argv by hand and has to change along with them.
  int status = run_app(6, const_cast<char**>(argv), hooks);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(built);
  EXPECT_EQ(err, "fairy: the game gave no stage size\n");
}

// A symbol file with a cycle of classes: the one line that names it, status 1,
// and the game is never built.
TEST(Launch, BrokenSymbolFileStopsTheGameAtStart) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("fairy_start_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "symbols");
  std::ofstream(dir / "symbols" / "a.xml") << "<symbols>\n<symbol class=\"box\"><child class=\"lid\"/></symbol>\n"
                                              "<symbol class=\"lid\"><child class=\"box\"/></symbol>\n</symbols>\n";
  bool built = false;
  GameHooks hooks = stand_in_game();
  hooks.build = [&built](Stage&, Library&, const LaunchOptions&) {
    built = true;
    return GameRoot{};
  };
  std::string assets = dir.string();
  const char* argv[] = {"fairy", "--headless", "--script", "none.scn", "--assets", assets.c_str()};
  testing::internal::CaptureStderr();
  int status = run_app(6, const_cast<char**>(argv), hooks);
  std::string err = testing::internal::GetCapturedStderr();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(built);
  // The whole of stderr is compared, so a second message, such as one about none.scn, would fail
  // the test.
  EXPECT_EQ(err, (dir / "symbols" / "a.xml").string() +
                     ":2: symbol box: a cycle of classes box > lid > box; entry skipped\n");
}

}  // namespace
