/*
 * Reads and writes bound variables by name through stored pointers, so those variables must
 * outlive the table. A field keeps its type: set() refuses a kind that does not fit and leaves the
 * field alone.
 */
#include "platform/fields.h"

#include <cmath>

namespace platform {

std::optional<FieldTable::Value> FieldTable::get(const std::string& name) const {
  auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  struct Reader {
    Value operator()(double* p) const { return *p; }
    Value operator()(int32_t* p) const { return double(*p); }
    Value operator()(std::string* p) const { return *p; }
    Value operator()(Var* p) const {
      // The order matters: emptiness first, then number, and whatever is left is given as text.
      if (p->holdsNothing()) return std::monostate{};
      if (p->isNumber()) return p->number();
      return p->text();
    }
  };
  return std::visit(Reader{}, it->second);
}

bool FieldTable::set(const std::string& name, const Value& v) {
  auto it = fields_.find(name);
  if (it == fields_.end()) return false;
  const double* num = std::get_if<double>(&v);
  const std::string* str = std::get_if<std::string>(&v);
  if (auto* p = std::get_if<double*>(&it->second)) {
    if (!num) return false;
    **p = *num;
  } else if (auto* q = std::get_if<int32_t*>(&it->second)) {
    // NaN and infinity have no integer value, so the field keeps its old one; -2.7 is stored as
    // -2.
    if (!num || !std::isfinite(*num)) return false;
    **q = int32_t(std::trunc(*num));
  } else if (auto* s = std::get_if<std::string*>(&it->second)) {
    if (!str) return false;
    **s = *str;
  } else if (auto* w = std::get_if<Var*>(&it->second)) {
    if (num) **w = Var(*num);
    else if (str) **w = Var(*str);
    else **w = Var();
  }
  return true;
}

}  // namespace platform
