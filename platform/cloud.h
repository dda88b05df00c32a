// The cloud back-end SDK, a stand-in: the game only initialises it once.
#pragma once

#include <string_view>

namespace platform {

// Writes one line on stderr the first time; later calls do nothing.
void cloud_initialise(std::string_view config);

}  // namespace platform
