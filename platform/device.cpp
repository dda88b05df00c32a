#include "platform/device.h"

#include <cstdio>

namespace platform {

std::string device_identifier(std::string_view given) {
  if (given.size() > 128) {
    std::fprintf(stderr, "device: identifier longer than 128 bytes refused\n");
    return "";
  }
  for (char c : given) {
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
      std::fprintf(stderr, "device: identifier with control characters refused\n");
      return "";
    }
  }
  return std::string(given);
}

}  // namespace platform
