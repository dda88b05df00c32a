// A library loaded on first need: a table of its functions, filled by
// dlsym from the library's file, kept loaded to the end of the process.
//
// A table is a struct with one `FAIRY_FUNCTION_POINTER(name)` member per
// function, made from an X-macro list of names; `FAIRY_LOOK_UP(name)` fills
// one member inside a fill function of the shape load_table() takes.
#pragma once

#include <dlfcn.h>

namespace platform {

#define FAIRY_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;

#define FAIRY_LOOK_UP(name)                                                  \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)); \
  if (!table.name && !missing) missing = #name;

// The library's handle (its functions and those of what it loads), or null
// with one line on stderr.
void* open_library(const char* soname);
// One line on stderr for a function the library lacks; false.
bool library_lacks(const char* soname, const char* function);

// Opens the library and fills its table; false, with one line on stderr, if
// the library or a function is missing.
template <typename Table>
bool load_table(const char* soname, Table& table, void (*fill)(void* handle, Table&, const char*& missing)) {
  void* handle = open_library(soname);
  if (!handle) return false;
  const char* missing = nullptr;
  fill(handle, table, missing);
  return missing ? library_lacks(soname, missing) : true;
}

}  // namespace platform
