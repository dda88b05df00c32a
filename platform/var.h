// Values that hold nothing until first written, and the game's one rule for
// turning numbers into text.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace platform {

// Whole numbers without a fraction ("7", "-12"), other values in the shortest
// form that reads back exactly ("0.1", "2.5"); NaN and infinities by name.
std::string num_to_text(double v);

// Reads a number as the game does: blanks around it are ignored and an empty
// text is 0; anything else that is not a decimal number is NaN.
double text_to_num(const std::string& s);

// Nothing, a number or a text. While it holds nothing, every comparison with a
// number is false (== and != alike); a text compares by its numeric value.
class Var {
 public:
  Var() = default;
  Var(double v) : value_(v) {}                    // NOLINT(google-explicit-constructor)
  Var(std::string s) : value_(std::move(s)) {}    // NOLINT(google-explicit-constructor)
  Var(const char* s) : value_(std::string(s)) {}  // NOLINT(google-explicit-constructor)

  bool holdsNothing() const { return std::holds_alternative<std::monostate>(value_); }
  bool isNumber() const { return std::holds_alternative<double>(value_); }
  bool isText() const { return std::holds_alternative<std::string>(value_); }
  // The numeric value (NaN for nothing).
  double number() const;
  // "undefined" for nothing.
  std::string text() const;

  friend bool operator==(const Var& a, double b) { return !a.holdsNothing() && a.number() == b; }
  friend bool operator!=(const Var& a, double b) {
    if (a.holdsNothing()) return false;
    double n = a.number();
    return n == n && n != b;
  }
  friend bool operator<(const Var& a, double b) { return !a.holdsNothing() && a.number() < b; }
  friend bool operator<=(const Var& a, double b) { return !a.holdsNothing() && a.number() <= b; }
  friend bool operator>(const Var& a, double b) { return !a.holdsNothing() && a.number() > b; }
  friend bool operator>=(const Var& a, double b) { return !a.holdsNothing() && a.number() >= b; }

 private:
  std::variant<std::monostate, double, std::string> value_;
};

}  // namespace platform
