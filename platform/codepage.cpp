#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Runs iconv over the whole input; an unconvertible or broken sequence is
// replaced by `bad` and skipped (one byte, or the whole UTF-8 character).
std::string convert(const char* to, const char* from, std::string_view in, std::string_view bad, bool utf8_input) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "codepage: iconv cannot convert %s to %s\n", from, to);
    return std::string(in);
  }
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  std::vector<char> buf(256);
  while (src_left > 0) {
    char* dst = buf.data();
    size_t dst_left = buf.size();
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buf.data(), buf.size() - dst_left);
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip the offending character and mark it.
    size_t skip = 1;
    if (utf8_input) {
      auto lead = static_cast<unsigned char>(*src);
      size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      // Only skip continuation bytes that are really there.
      skip = 1;
      while (skip < len && skip < src_left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    }
    if (skip > src_left) skip = src_left;
    src += skip;
    src_left -= skip;
    out.append(bad);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string to_cp1254(std::string_view utf8) { return convert("WINDOWS-1254", "UTF-8", utf8, "?", true); }

std::string from_cp1254(std::string_view bytes) {
  return convert("UTF-8", "WINDOWS-1254", bytes, "\xEF\xBF\xBD", false);
}

}  // namespace platform
