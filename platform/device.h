// The device identifier. This system has none, so it is "" unless the runner
// gives one (its --device-id).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `given` is the identifier from a setting or the command line, "" for none.
// One with control characters, or longer than 128 bytes, is refused on stderr and "" is used.
std::string device_identifier(std::string_view given = {});

}  // namespace platform
