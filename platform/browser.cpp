/*
 * Checks a web address and hands it to a separate program as a single argument. The scheme and
 * character test comes first, then the spawn; a detached thread waits for the child to exit, so
 * the caller is not held up. A true result therefore means only that the program started.
 */
#include "platform/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool acceptable(std::string_view url) {
  if (!starts_with_nocase(url, "http://") && !starts_with_nocase(url, "https://")) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;  // no blanks or controls
  return true;
}

}  // namespace

bool open_in_browser(std::string_view url, const std::string& program) {
  if (!acceptable(url)) {
    // Cut to 200 bytes, with control characters replaced, so that a refused address stays on one
    // line of stderr.
    std::string shown(url.substr(0, 200));
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    std::fprintf(stderr, "browser: refused address \"%s\" (only http and https, no blanks)\n", shown.c_str());
    return false;
  }
  std::string arg(url);
  char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    std::fprintf(stderr, "browser: cannot start %s: %s\n", program.c_str(), std::strerror(err));
    return false;
  }
  // Reap the child off the main loop so it leaves no zombie and its failure is told.
  std::thread([pid, program] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::fprintf(stderr, "browser: %s failed (status %d)\n", program.c_str(), status);
  }).detach();
  return true;
}

}  // namespace platform
