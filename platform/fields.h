// Named fields of a plain struct, so that tools (the scenario runner) can read
// and write the game's root state by the names the game gives them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/var.h"

namespace platform {

class FieldTable {
 public:
  // Nothing, a number or a text.
  using Value = std::variant<std::monostate, double, std::string>;

  void bind(const std::string& name, double* p) { fields_[name] = p; }
  void bind(const std::string& name, int32_t* p) { fields_[name] = p; }
  void bind(const std::string& name, std::string* p) { fields_[name] = p; }
  void bind(const std::string& name, Var* p) { fields_[name] = p; }

  bool has(const std::string& name) const { return fields_.count(name) != 0; }
  // Unknown field: nullopt.
  std::optional<Value> get(const std::string& name) const;
  // False when the field is unknown or the value's kind does not fit it
  // (a text into a number field). An integer field cuts any fraction.
  bool set(const std::string& name, const Value& v);

 private:
  std::map<std::string, std::variant<double*, int32_t*, std::string*, Var*>> fields_;
};

}  // namespace platform
