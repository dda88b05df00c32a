/*
 * Turns name and value pairs into a form body and back, byte by byte. Splitting at '&' and '='
 * comes before decoding, so an encoded separator inside a value, such as %26, survives the round
 * trip.
 */
#include "platform/form.h"

namespace platform {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string url_encode(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    // Unsigned, because a negative char would index before the hex table; byte 0xE9 becomes %E9.
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string url_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A.
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      // For a bad escape only the '%' is copied here; the characters after it are read in the
      // ordinary way.
      out += c;
    }
  }
  return out;
}

std::string encode_form(const FormVars& vars) {
  std::string out;
  for (const auto& [name, value] : vars) {
    if (!out.empty()) out += '&';
    out += url_encode(name);
    out += '=';
    out += url_encode(value);
  }
  return out;
}

std::map<std::string, std::string> decode_form(std::string_view body) {
  std::map<std::string, std::string> vars;
  size_t pos = 0;
  // pos ends at size + 1, past the imagined '&' after the last pair; a trailing '&' only yields an
  // empty pair, which is skipped.
  while (pos <= body.size()) {
    size_t amp = body.find('&', pos);
    if (amp == std::string_view::npos) amp = body.size();
    std::string_view pair = body.substr(pos, amp - pos);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      std::string name = url_decode(pair.substr(0, eq));
      std::string value = eq == std::string_view::npos ? std::string() : url_decode(pair.substr(eq + 1));
      if (!name.empty()) vars[name] = std::move(value);
    }
    pos = amp + 1;
  }
  return vars;
}

}  // namespace platform
