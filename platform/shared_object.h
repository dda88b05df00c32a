// A library opened at run time (dlopen) instead of linked, and its table of
// functions: a struct with one pointer per function, made from the header's
// own declarations by an X-macro list of names, so each pointer has the type
// the header gives. The library stays loaded to the end of the process.
#pragma once

#include <dlfcn.h>

// One member of a table: `name` of the type of ::name.
#define FAIRY_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;

// One look-up inside a fill function of the shape load_table() takes.
#define FAIRY_LOOK_UP(name)                                                  \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)); \
  if (!table.name && !missing) missing = #name;

namespace platform {

// The library's handle, or nullptr with one line on stderr.
void* open_shared_object(const char* file);
// Whether every function was found; one line on stderr naming the first missing.
bool all_functions_found(const char* file, const char* missing);

// Opens `file` and fills its table (fill is a list of FAIRY_LOOK_UP); false,
// with one line on stderr, when the library or one of its functions is missing.
template <typename Table>
bool load_table(const char* file, Table& table, void (*fill)(void* handle, Table&, const char*& missing)) {
  void* handle = open_shared_object(file);
  if (!handle) return false;
  const char* missing = nullptr;
  fill(handle, table, missing);
  return all_functions_found(file, missing);
}

// The table of `file`, loaded on the first call from any thread and kept;
// nullptr (said once) when the library is unusable.
template <typename Table, void (*Fill)(void* handle, Table&, const char*& missing)>
const Table* loaded_table(const char* file) {
  static Table table;
  static const bool loaded = load_table(file, table, Fill);
  return loaded ? &table : nullptr;
}

}  // namespace platform
