// Symbol files read from disk: one alone, or a folder's worth on several
// threads at once. Reading makes no display objects and keeps nothing, so the
// files are read independently; each is handed to the caller's thread in the
// order given, so that what the caller registers and says is the same as when
// the files are read one after another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/symbol_reader.h"

namespace platform {

struct SymbolFile {
  std::string path;
  bool readable = false;             // false: the file could not be opened
  std::vector<SymbolEntry> entries;  // as read_symbol_file gives them
};

SymbolFile read_symbol_path(const std::string& path);

// Reads every path, each on whichever of a few threads is free, and calls
// `ready` with each file on the thread that read it (so it must touch nothing
// shared), then `take` with each on this thread, in the order of `paths`. A
// reader's exception (out of memory) reaches the caller when its file's turn
// comes. `meanwhile`, when given, runs on this thread once the reading
// threads have started, before this thread reads or takes anything.
void read_symbol_paths(const std::vector<std::string>& paths, const std::function<void(SymbolFile&)>& ready,
                       const std::function<void(SymbolFile&)>& take, const std::function<void()>& meanwhile = {});

}  // namespace platform
