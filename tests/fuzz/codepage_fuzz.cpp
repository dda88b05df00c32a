// The code page both ways. Bytes read as windows-1254 and written back give the
// same bytes, but for those the code page leaves undefined, which come back as '?'.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string back = platform::to_cp1254(platform::from_cp1254(in));
  if (back.size() != in.size()) std::abort();
  for (size_t i = 0; i < in.size(); ++i)
    if (back[i] != in[i] && back[i] != '?') std::abort();
  platform::to_cp1254(in);  // the same bytes taken as UTF-8, broken or not
  return 0;
}
