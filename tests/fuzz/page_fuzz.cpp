// A page for the web view, read as the web view reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Page page = platform::read_page(std::string_view(reinterpret_cast<const char*>(data), size));
  page.text();
  return 0;
}
