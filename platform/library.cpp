#include "platform/library.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <variant>

#include "platform/symbol_files.h"
#include "platform/symbol_reader.h"

namespace platform {

// ---- what a symbol's children are made from ----

namespace {

void apply_pose(DisplayObject& obj, const Pose& p) {
  obj.x = p.x;
  obj.y = p.y;
  obj.scaleX = p.scaleX;
  obj.scaleY = p.scaleY;
  obj.rotation = p.rotation;
  obj.alpha = p.alpha;
}

void apply_text(TextField& f, const TextSpec& t) {
  f.format = t.format;
  f.boxWidth = t.w;
  f.boxHeight = t.h;
  f.multiline = t.multiline;
  f.wordWrap = t.multiline;
  f.displayAsPassword = t.password;
  f.maxChars = t.max_chars;
  if (f.type() == TextField::Type::Input) {
    f.background = Paint::solid(Color::rgb(0xffffff));
    f.border = Paint::solid(Color::rgb(0x000000));
  }
  f.setText(t.text);
}

std::shared_ptr<TextField> make_text(const TextSpec& t) {
  auto f = make<TextField>(t.type);
  apply_text(*f, t);
  return f;
}

// One creation: how deep it has gone and how many objects it has made. A
// cycle of classes is refused at load; the depth and the count still bound a
// creation, so that no symbol file can make the game build without end.
thread_local int g_create_depth = 0;
thread_local int g_create_made = 0;
thread_local bool g_create_told = false;
thread_local const std::string* g_create_top = nullptr;  // the class the creation began with
constexpr int kMaxCreateDepth = 48;

// Counts one more object of the current creation; false once it has made its share.
bool may_make_another() {
  if (++g_create_made <= Library::kMaxObjectsPerCreate) return true;
  if (!g_create_told) {
    g_create_told = true;
    std::fprintf(stderr, "library: making %s takes more than %d objects; the rest stand in as empty Sprites\n",
                 g_create_top->c_str(), Library::kMaxObjectsPerCreate);
  }
  return false;
}

// One level of a creation, from entering a class to leaving it; the outermost
// one starts the count afresh.
struct CreationLevel {
  explicit CreationLevel(const std::string& class_name) {
    if (g_create_depth == 0) {
      g_create_made = 0;
      g_create_told = false;
      g_create_top = &class_name;
    }
    ++g_create_depth;
  }
  ~CreationLevel() { --g_create_depth; }
  CreationLevel(const CreationLevel&) = delete;
  CreationLevel& operator=(const CreationLevel&) = delete;
};

// A class that no symbol defines: the factory's object, a plain engine class or a stand-in.
DisplayPtr make_unsymbolled(const std::string& class_name, DisplayPtr made) {
  if (made) return made;
  if (class_name == "Sprite") return make<Sprite>();
  if (class_name == "MovieClip") return make<MovieClip>();
  if (class_name == "TextField") return make<TextField>();
  std::fprintf(stderr, "library: no symbol or class named %s; an empty Sprite stands in\n", class_name.c_str());
  return make<Sprite>();
}

bool is_engine_class(const std::string& cls) { return cls == "Sprite" || cls == "MovieClip" || cls == "TextField"; }

std::string join_chain(const std::vector<std::string>& chain) {
  std::string out;
  for (const auto& c : chain) out += (out.empty() ? "" : " > ") + c;
  return out;
}

}  // namespace

struct Library::State {
  std::map<std::string, Symbol> symbols;
  std::map<std::string, Factory> factories;
  // Classes named by children, with where, to check once a folder is loaded.
  struct Use {
    std::string cls;
    size_t source;  // in `sources`
    int line;
  };
  std::vector<Use> uses;
  std::vector<std::string> sources;
  // The classes each symbol's children name, for the check on cycles.
  ClassGraph holds;
  std::set<std::string> refused;  // for a cycle
  int faults = 0;

  DisplayPtr create(const std::string& class_name) const;
  DisplayPtr made_by_factory(const std::string& class_name) const;
  void dress(DisplayObject& obj, const Symbol& sym) const;
  void report(const std::string& source, const ReadFault& fault);
  // Registers what the reader made of an entry, its tracks given their makers;
  // false, with a message, for a class defined before.
  bool add(SymbolDesc desc, size_t source);
  // Reports and drops symbols on a cycle; returns how many of `loaded_now` went.
  int refuse_cycles(const std::set<std::string>& loaded_now);
  // Registers what was read from `source` (give_makers done), reporting its
  // faults; returns the symbols loaded.
  int take(std::vector<SymbolEntry> entries, const std::string& source);
  int take(SymbolFile& file);
};

namespace {

DisplayPtr make_child(const std::weak_ptr<const Library::State>& weak, const ChildSpec& desc) {
  DisplayPtr obj;
  switch (desc.kind) {
    case ChildSpec::Kind::HitBox: {
      auto s = make<Sprite>();
      s->art = desc.hit_art;
      obj = s;
      break;
    }
    case ChildSpec::Kind::Text: obj = make_text(desc.text); break;
    case ChildSpec::Kind::Class:
      // Inside a creation every child counts; a span entered later starts a creation of its own.
      bool may = g_create_depth == 0 || may_make_another();
      if (auto st = weak.lock(); st && may) obj = st->create(desc.class_name);
      if (!obj) obj = make<Sprite>();  // the library is gone, or the creation made its share
      break;
  }
  apply_pose(*obj, desc.pose);
  obj->visible = desc.visible;
  return obj;
}

// Gives each track of what was read the maker of its child. It touches
// nothing of the library, so it may run on the thread that read the file.
void give_makers(std::vector<SymbolEntry>& entries, const std::weak_ptr<const Library::State>& self) {
  for (SymbolEntry& entry : entries)
    if (auto* desc = std::get_if<SymbolDesc>(&entry))
      for (size_t i = 0; i < desc->children.size(); ++i)
        desc->timeline->tracks[i].make = [self, child = desc->children[i]] { return make_child(self, child); };
}

// A Sprite shows frame 1: its art and the children that exist there.
void lay_out_frame_one(DisplayObject& obj, const Timeline& tl) {
  obj.art = tl.artFor(1);
  obj.touchContent();
  for (const Track& tr : tl.tracks) {
    if (tr.from > 1 || tr.to < 1) continue;
    DisplayPtr c = tr.make ? tr.make() : make<Sprite>();
    c->name = tr.name;
    if (!tr.keys.empty()) {
      apply_pose(*c, tr.keys.front());
    }
    obj.addChild(c);
  }
}

void add_caption(DisplayObject& obj, const Symbol& sym) {
  auto cap = make_text(sym.caption);
  cap->name = "caption";
  Rect b = sym.timeline->artFor(1) ? sym.timeline->artFor(1)->bounds() : Rect{};
  if (!b.valid) b = Rect::of(0, 0, cap->boxWidth, cap->boxHeight);
  cap->boxWidth = b.w;
  cap->boxHeight = std::min(b.h, sym.caption.format.size * 1.4);
  cap->x = b.x;
  cap->y = b.y + (b.h - cap->boxHeight) / 2;
  obj.addChild(cap);
}

}  // namespace

DisplayPtr Library::State::made_by_factory(const std::string& class_name) const {
  auto f = factories.find(class_name);
  if (f == factories.end() || !f->second) return nullptr;
  DisplayPtr obj = f->second();
  if (!obj) std::fprintf(stderr, "library: the factory of %s made nothing\n", class_name.c_str());
  return obj;
}

DisplayPtr Library::State::create(const std::string& class_name) const {
  if (g_create_depth >= kMaxCreateDepth) {
    std::fprintf(stderr, "library: %s lies more than %d children deep; an empty Sprite stands in\n", class_name.c_str(),
                 kMaxCreateDepth);
    return make<Sprite>();
  }
  CreationLevel level(class_name);
  DisplayPtr obj = made_by_factory(class_name);
  auto s = symbols.find(class_name);
  if (s == symbols.end()) return make_unsymbolled(class_name, obj);
  const Symbol& sym = s->second;
  if (!obj) {
    switch (sym.kind) {
      case Symbol::Kind::Clip: obj = make<MovieClip>(); break;
      case Symbol::Kind::Sprite:
      case Symbol::Kind::Button: obj = make<Sprite>(); break;
      case Symbol::Kind::Text: return make_text(sym.text);
    }
  }
  dress(*obj, sym);
  return obj;
}

void Library::State::dress(DisplayObject& obj, const Symbol& sym) const {
  if (sym.kind == Symbol::Kind::Text) {
    auto* tf = dynamic_cast<TextField*>(&obj);
    if (!tf) {
      std::fprintf(stderr, "library: %s is a text symbol but its factory made no TextField\n", sym.class_name.c_str());
      return;
    }
    apply_text(*tf, sym.text);
    return;
  }
  if (auto* clip = dynamic_cast<MovieClip*>(&obj)) clip->setTimeline(sym.timeline);
  else lay_out_frame_one(obj, *sym.timeline);
  if (sym.kind == Symbol::Kind::Button) {
    obj.mouseChildren = false;
    if (sym.has_caption) add_caption(obj, sym);
  }
}

// ---- the registry ----

void Library::State::report(const std::string& source, const ReadFault& fault) {
  ++faults;
  std::fprintf(stderr, "%s:%d: %s; %s skipped\n", source.c_str(), fault.line, fault.what.c_str(), fault.skipped);
}

bool Library::State::add(SymbolDesc desc, size_t source) {
  Symbol& sym = desc.symbol;
  if (auto first = symbols.find(sym.class_name); first != symbols.end()) {
    report(sym.file, {sym.line, "symbol " + sym.class_name + ": class " + sym.class_name + " is already defined at " +
                                    first->second.file + ":" + std::to_string(first->second.line)});
    return false;
  }
  std::vector<std::string> kids;
  for (const ChildSpec& child : desc.children) {
    if (child.kind != ChildSpec::Kind::Class) continue;
    kids.push_back(child.class_name);
    uses.push_back({child.class_name, source, sym.line});
  }
  sym.timeline = std::move(desc.timeline);
  holds[sym.class_name] = std::move(kids);
  std::string cls = sym.class_name;
  symbols.emplace(cls, std::move(sym));
  return true;
}

// A symbol that holds itself, directly or through other classes, would be
// made without end: the first one of this load on each cycle is refused. The
// loads before left no cycle, so a new one passes through this load's classes.
int Library::State::refuse_cycles(const std::set<std::string>& loaded_now) {
  int dropped = 0;
  if (!cycle_through(holds, loaded_now)) return 0;
  for (auto chain = find_cycle(holds); !chain.empty(); chain = find_cycle(holds)) {
    chain.pop_back();
    auto own = std::find_if(chain.begin(), chain.end(), [&](const std::string& c) { return loaded_now.count(c); });
    if (own == chain.end()) own = chain.begin();  // cannot happen: the earlier loads had no cycle
    std::rotate(chain.begin(), own, chain.end());
    chain.push_back(chain.front());
    const Symbol& sym = symbols.at(chain.front());
    ++faults;
    std::fprintf(stderr, "%s:%d: symbol %s: a cycle of classes %s; entry skipped\n", sym.file.c_str(), sym.line,
                 sym.class_name.c_str(), join_chain(chain).c_str());
    holds.erase(chain.front());
    refused.insert(chain.front());
    if (loaded_now.count(chain.front())) ++dropped;
    symbols.erase(chain.front());
  }
  return dropped;
}

// ---- Library ----

Library::Library() : state_(std::make_shared<State>()) {}
Library::~Library() = default;

int Library::State::take(std::vector<SymbolEntry> entries, const std::string& source) {
  sources.push_back(source);
  int loaded = 0;
  std::set<std::string> loaded_now;
  for (SymbolEntry& entry : entries) {
    if (auto* fault = std::get_if<ReadFault>(&entry)) {
      report(source, *fault);
      continue;
    }
    auto& desc = std::get<SymbolDesc>(entry);
    std::string cls = desc.symbol.class_name;
    if (!add(std::move(desc), sources.size() - 1)) continue;
    loaded_now.insert(cls);
    ++loaded;
  }
  return loaded - refuse_cycles(loaded_now);
}

int Library::State::take(SymbolFile& file) {
  if (!file.readable) {
    ++faults;
    std::fprintf(stderr, "%s: cannot be read; file skipped\n", file.path.c_str());
    return 0;
  }
  return take(std::move(file.entries), file.path);
}

int Library::load_text(std::string_view xml, const std::string& source) {
  auto entries = read_symbol_file(xml, source);
  give_makers(entries, state_);
  return state_->take(std::move(entries), source);
}

int Library::load_file(const std::string& path) {
  SymbolFile file = read_symbol_path(path);
  give_makers(file.entries, state_);
  return state_->take(file);
}

int Library::load_dir(const std::string& dir, const std::function<void()>& meanwhile) {
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".xml") files.push_back(e.path().string());
  if (ec) {
    ++state_->faults;
    std::fprintf(stderr, "%s: cannot be listed (%s); no symbols loaded\n", dir.c_str(), ec.message().c_str());
    return 0;
  }
  std::sort(files.begin(), files.end());
  int loaded = 0;
  std::weak_ptr<const State> self = state_;
  read_symbol_paths(
      files, [&self](SymbolFile& file) { give_makers(file.entries, self); },
      [&](SymbolFile& file) { loaded += state_->take(file); }, meanwhile);
  // A child of a class that nothing defines shows as an empty Sprite; say so once, now.
  std::set<std::string> told;
  for (const auto& [cls, source, line] : state_->uses) {
    if (has(cls) || state_->refused.count(cls) || is_engine_class(cls) || !told.insert(cls).second) continue;
    std::fprintf(stderr, "%s:%d: warning: child class %s is defined by no symbol\n", state_->sources[source].c_str(),
                 line, cls.c_str());
  }
  return loaded;
}

DisplayPtr Library::create(const std::string& class_name) const { return state_->create(class_name); }

void Library::register_class(const std::string& class_name, Factory factory) {
  state_->factories[class_name] = std::move(factory);
}

bool Library::has(const std::string& class_name) const {
  return state_->symbols.count(class_name) || state_->factories.count(class_name);
}

const Symbol* Library::symbol(const std::string& class_name) const {
  auto it = state_->symbols.find(class_name);
  return it == state_->symbols.end() ? nullptr : &it->second;
}

std::vector<std::string> Library::class_names() const {
  std::vector<std::string> out;
  for (const auto& [cls, sym] : state_->symbols) out.push_back(cls);
  return out;
}

int Library::faults() const { return state_->faults; }

}  // namespace platform
