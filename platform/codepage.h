// Text exchanged with the game server is in the Turkish Windows code page
// (windows-1254), not UTF-8. The game keeps UTF-8 inside; these convert at the edge.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to windows-1254. A character the code page lacks, or a broken UTF-8
// sequence, becomes '?' so the loss is visible.
std::string to_cp1254(std::string_view utf8);

// windows-1254 to UTF-8. The bytes the code page leaves undefined become U+FFFD.
std::string from_cp1254(std::string_view bytes);

}  // namespace platform
