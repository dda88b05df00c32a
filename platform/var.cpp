/*
 * Converts between numbers and text, with Var picking the conversion by what it holds. Writing
 * tries special values, then whole numbers, then fractions and very large values; reading answers
 * NaN for text it cannot parse.
 */
#include "platform/var.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string num_to_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";  // also -0
  char buf[40];
  // Whole numbers: the HUD writes several every tick, so those that fit a
  // 64-bit integer skip printf (the same digits).
  if (v == std::trunc(v) && std::fabs(v) < 9e18) {
    // to_chars writes no terminating zero, so the string is built from the range.
    auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
    return std::string(buf, end);
  }
  if (v == std::trunc(v) && std::fabs(v) < 1e21) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // Stops at the fewest digits that read back equal: 0.1 needs one, 0.1 + 0.2 all 17, which
  // suffice for any double. 1e21 comes here too and gives "1e+21".
  for (int prec = 1; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

double text_to_num(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  if (b == e) return 0;
  std::string t = s.substr(b, e - b);
  // Only plain decimal numbers: no hex, no "inf"/"nan" words.
  for (char c : t) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nan("");
  }
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The filter checks characters, not their order: "1-2" passes it, but strtod stops after "1", so
  // the result is NaN.
  if (end != t.c_str() + t.size()) return std::nan("");
  return v;
}

double Var::number() const {
  if (auto* d = std::get_if<double>(&value_)) return *d;
  if (auto* s = std::get_if<std::string>(&value_)) return text_to_num(*s);
  return std::nan("");
}

std::string Var::text() const {
  if (auto* d = std::get_if<double>(&value_)) return num_to_text(*d);
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  return "undefined";
}

}  // namespace platform
