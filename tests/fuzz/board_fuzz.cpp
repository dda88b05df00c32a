// The score document: read as XML, then its rows as the score lists take them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/xml.h"
#include "shell/board_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::XmlDocument doc;
  if (!doc.parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  auto rows = shell::board_rows(doc.root());
  int entries = int(rows.size());
  for (double dosyano : {std::nan(""), -1.0, 0.0, 3.0, 1e300})
    if (shell::rows_to_build(dosyano, entries, 10) > entries) std::abort();
  return 0;
}
