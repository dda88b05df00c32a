// Opening a web address in the system browser.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Starts `program` (xdg-open by default) with the address as its one argument,
// without a shell. Only http and https addresses; false, with a line on stderr,
// when the address is refused or the program cannot be started. A failure of
// the started program itself is reported on stderr when it ends.
bool open_in_browser(std::string_view url, const std::string& program = "xdg-open");

}  // namespace platform
