// The symbol reader: `read_symbol_file` turns a symbol file (the format is in
// docs/symbols.md) into `SymbolDesc`s, strictly: an attribute the format does
// not know, a number that is not one or a shape without paint is a fault that
// skips its entry, never a silent default. Also the check the symbols must
// pass together: no class holds itself through its children.
//
// The reader makes no display objects and keeps nothing; the library
// (library.h) registers what it reads and makes objects from it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/symbol.h"

namespace platform {

// A <symbol> entry as read. The tracks of its timeline make nothing yet:
// children[i] says what track i makes, and the library gives each track its maker.
struct SymbolDesc {
  Symbol symbol;                       // all but the timeline; file and line set
  std::shared_ptr<Timeline> timeline;  // null for a text symbol
  std::vector<ChildSpec> children;     // one per track, in the same order
};

// A fault that skips an entry or the whole file, reported as
// "FILE:LINE: WHAT; SKIPPED skipped".
struct ReadFault {
  int line = 0;
  std::string what;
  const char* skipped = "entry";  // "entry" or "file"
};

using SymbolEntry = std::variant<SymbolDesc, ReadFault>;

// The entries of a symbol file in document order, each a symbol or the fault
// that skipped it; a text that is no symbol file at all gives one fault alone.
// `source` is the file each symbol names as where it was read.
std::vector<SymbolEntry> read_symbol_file(std::string_view xml, const std::string& source);

// Each symbol's class with the classes its children name.
using ClassGraph = std::map<std::string, std::vector<std::string>>;

// A chain of symbol classes, each holding the next as a child, that comes back
// to where it started ("a", "b", "a"); empty when there is none.
std::vector<std::string> find_cycle(const ClassGraph& holds);

// Whether a cycle passes through one of the `added` classes. When `holds` had
// none before they were added, the same as find_cycle finding one, at the cost
// of what the added classes reach rather than of the whole graph.
bool cycle_through(const ClassGraph& holds, const std::set<std::string>& added);

}  // namespace platform
