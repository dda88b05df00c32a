// The symbol library: the drawn content of the game, one symbol per class name
// (`pano_119`, `lumohareket_98`), read at start from assets/symbols/*.xml (the
// format is in docs/symbols.md; symbol_reader.h reads it, the library keeps
// the symbols and makes objects of them). Game code makes clips by class name.
//
// Behaviour is attached by registering a factory for a class name: it makes
// the game's own subclass of MovieClip or Sprite, and the library dresses that
// object with the symbol's timeline, art and children. Children of a symbol
// are made through the library too, so a child whose class has a factory gets
// its behaviour wherever it is placed. A class with a factory and no symbol is
// a plain code class.
//
// Loading never throws: a broken file or entry is reported on stderr with its
// file and line and skipped, and the rest loads. A symbol that holds itself,
// directly or through a chain of classes, is such a broken entry: the message
// names the chain. One creation makes at most kMaxObjectsPerCreate objects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/symbol.h"

namespace platform {

class Library {
 public:
  using Factory = std::function<DisplayPtr()>;
  // Past this many objects a creation makes empty Sprites for the children of
  // classes, and says so once.
  static constexpr int kMaxObjectsPerCreate = 10000;

  Library();
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Every *.xml file of the folder, in name order (read on several threads at
  // once, registered and reported on this one as if one after another).
  // Returns the symbols loaded.
  // `meanwhile`, when given, runs on this thread once the files are being
  // read (on other threads), before any symbol is registered.
  int load_dir(const std::string& dir, const std::function<void()>& meanwhile = {});
  // Returns the symbols loaded from the file (0 when it cannot be read at all).
  int load_file(const std::string& path);
  // The same from a text in memory; `source` names it in messages.
  int load_text(std::string_view xml, const std::string& source);

  // A new object of the class: the registered factory's object dressed with
  // the symbol, or the plain symbol. Unknown class: a message and an empty Sprite.
  DisplayPtr create(const std::string& class_name) const;
  // Typed convenience: null when the object is not a T.
  template <class T>
  std::shared_ptr<T> create_as(const std::string& class_name) const {
    return std::dynamic_pointer_cast<T>(create(class_name));
  }

  // Registering again replaces. Takes effect for objects made from then on,
  // children of symbols loaded earlier included.
  void register_class(const std::string& class_name, Factory factory);

  bool has(const std::string& class_name) const;
  const Symbol* symbol(const std::string& class_name) const;
  // Every class a symbol defines, in name order.
  std::vector<std::string> class_names() const;
  // Faults reported by the loads so far.
  int faults() const;

  struct State;  // defined in library.cpp

 private:
  std::shared_ptr<State> state_;  // track makers hold it weakly
};

}  // namespace platform
