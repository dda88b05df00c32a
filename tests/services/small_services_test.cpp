// Browser, device identifier and quit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/browser.h"
#include "platform/device.h"
#include "platform/quit.h"

namespace {

// Checks three small services: opening a web address in an external program, giving a device
// identifier, and asking listeners before quitting. The refusals here name /bin/true, a program
// that can start, so only the address can be the reason for false. Tests that need files make a
// directory under /tmp and remove it at the end. A started browser runs on its own, so its test
// polls for the output, while the other services answer at once.
TEST(Browser, RefusesWhatIsNotAWebAddress) {
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "--help",
                          "https://example.com/a b", "https://example.com/\n-x", "httpx://example.com/"})
    EXPECT_FALSE(platform::open_in_browser(url, "/bin/true")) << url;
}

TEST(Browser, AddressIsOneArgumentWithoutAShell) {
  // A stand-in browser that writes its arguments, one a line.
  char dir[] = "/tmp/fairy-browser-XXXXXX";
  // mkdtemp writes the final name over the X characters, so dir has to be a writable array.
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string script = std::string(dir) + "/open", out = std::string(dir) + "/args";
  {
    // The inner scope closes the script before it is run, since Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream f(script);
    // The arguments are gathered in a .tmp file and renamed at the end, so the polling loop sees
    // either no file or a complete one.
    f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out << ".tmp'; done\nmv '" << out << ".tmp' '"
      << out << "'\n";
  }
  chmod(script.c_str(), 0755);
  // A shell would run $(id) and split the address at the semicolon and the pipe.
  const char* url = "https://example.com/privacy_policy_lumo.html?a=1&b=$(id)';c|d";
  ASSERT_TRUE(platform::open_in_browser(url, script));
  std::string got;
  // Waits at most 500 times 10 ms, about five seconds.
  for (int i = 0; i < 500 && got.empty(); ++i) {
    std::ifstream f(out);
    std::stringstream ss;
    ss << f.rdbuf();
    got = ss.str();
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One line means one argument, passed on unchanged.
  EXPECT_EQ(got, std::string(url) + "\n");
  std::remove(out.c_str());
  std::remove(script.c_str());
  rmdir(dir);
}

// The address is acceptable, so false can only come from the program that cannot be started.
TEST(Browser, MissingProgramIsReported) {
  EXPECT_FALSE(platform::open_in_browser("https://example.com/", "/nonexistent/xdg-open"));
}

TEST(Device, IdentifierIsEmptyOrGiven) {
  EXPECT_EQ(platform::device_identifier(), "");
  EXPECT_EQ(platform::device_identifier("abc-123"), "abc-123");
  // An unfit identifier, with a control character or too long, is dropped whole and not trimmed
  // into shape.
  EXPECT_EQ(platform::device_identifier("a\nb"), "");
  EXPECT_EQ(platform::device_identifier(std::string(129, 'x')), "");
}

// The id derived from a machine id file: the same on every call, 32 hex
// digits, never the machine id itself, another for another salt, and none
// without a file or with a file that holds no machine id.
TEST(Device, MachineIdentifierIsStableSaltedAndEmptyWithoutAMachineId) {
  char tmpl[] = "/tmp/device-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, file = dir + "/machine-id", bad = dir + "/bad-id";
  const std::string machine = "0123456789abcdef0123456789abcdef";
  // The temporary stream closes at the end of the statement, so the text is in the file before it
  // is read.
  std::ofstream(file) << machine << "\n";
  std::ofstream(bad) << "uninitialized\n";

  std::string id = platform::machine_device_identifier("game-a", file);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(platform::machine_device_identifier("game-a", file), id);
  EXPECT_NE(id, machine);
  EXPECT_NE(platform::machine_device_identifier("game-b", file), id);
  EXPECT_EQ(platform::machine_device_identifier("game-a", dir + "/none"), "");
  EXPECT_EQ(platform::machine_device_identifier("game-a", bad), "");

  std::remove(file.c_str());
  std::remove(bad.c_str());
  rmdir(tmpl);
}

TEST(Quit, ListenersMayCancel) {
  platform::Quit quit;
  EXPECT_TRUE(quit.request_quit());  // nobody listens
  std::vector<int> asked;
  quit.add_exiting_listener([&](platform::ExitingEvent&) { asked.push_back(1); });
  EXPECT_TRUE(quit.request_quit());
  quit.add_exiting_listener([&](platform::ExitingEvent& e) {
    asked.push_back(2);
    e.cancel();
  });
  quit.add_exiting_listener([&](platform::ExitingEvent& e) { asked.push_back(e.cancelled ? 3 : -3); });
  EXPECT_FALSE(quit.request_quit());
  // The first request with a listener adds 1, and the next adds 1, 2 and 3. Cancelling does not
  // stop the round, and the last listener already sees the flag, or it would have added -3.
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 2, 3}));
}

}  // namespace
