#include "platform/library.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace platform {

// ---- what a symbol's children are made from ----

namespace {

// A place in the parent; a keyframe's frame and tween are not used here.
using Pose = Keyframe;

void apply_pose(DisplayObject& obj, const Pose& p) {
  obj.x = p.x;
  obj.y = p.y;
  obj.scaleX = p.scaleX;
  obj.scaleY = p.scaleY;
  obj.rotation = p.rotation;
  obj.alpha = p.alpha;
}

// One child of a symbol: another class, a hit box or a text field.
struct ChildSpec {
  enum class Kind { Class, HitBox, Text };
  Kind kind = Kind::Class;
  std::string class_name;
  GraphicsPtr hit_art;  // HitBox
  TextSpec text;        // Text
  Pose pose;            // where it is made (a track without keyframes)
  bool visible = true;
};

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

}  // namespace

struct Library::State {
  std::map<std::string, Symbol> symbols;
  std::map<std::string, Factory> factories;
  // Classes named by children, with where, to check once a folder is loaded.
  std::vector<std::pair<std::string, std::string>> uses;  // class, "file:line"
  // The classes each symbol's children name, for the check on cycles.
  std::map<std::string, std::vector<std::string>> holds;
  std::set<std::string> refused;  // for a cycle
  int faults = 0;

  DisplayPtr create(const std::string& class_name) const;
  void dress(DisplayObject& obj, const Symbol& sym) const;
  // Reports and drops symbols on a cycle; returns how many of `loaded_now` went.
  int refuse_cycles(const std::set<std::string>& loaded_now);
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
    case ChildSpec::Kind::Text:
      obj = make_text(desc.text);
      break;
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

}  // namespace

DisplayPtr Library::State::create(const std::string& class_name) const {
  if (g_create_depth >= kMaxCreateDepth) {
    std::fprintf(stderr, "library: %s lies more than %d children deep; an empty Sprite stands in\n",
                 class_name.c_str(), kMaxCreateDepth);
    return make<Sprite>();
  }
  if (g_create_depth == 0) {
    g_create_made = 0;
    g_create_told = false;
    g_create_top = &class_name;
  }
  ++g_create_depth;
  struct Leave {
    ~Leave() { --g_create_depth; }
  } leave;

  auto f = factories.find(class_name);
  auto s = symbols.find(class_name);
  const Symbol* sym = s == symbols.end() ? nullptr : &s->second;
  DisplayPtr obj;
  if (f != factories.end() && f->second) {
    obj = f->second();
    if (!obj) std::fprintf(stderr, "library: the factory of %s made nothing\n", class_name.c_str());
  }
  if (!sym) {
    if (obj) return obj;
    if (class_name == "Sprite") return make<Sprite>();
    if (class_name == "MovieClip") return make<MovieClip>();
    if (class_name == "TextField") return make<TextField>();
    std::fprintf(stderr, "library: no symbol or class named %s; an empty Sprite stands in\n",
                 class_name.c_str());
    return make<Sprite>();
  }
  if (!obj) {
    switch (sym->kind) {
      case Symbol::Kind::Clip: obj = make<MovieClip>(); break;
      case Symbol::Kind::Sprite:
      case Symbol::Kind::Button: obj = make<Sprite>(); break;
      case Symbol::Kind::Text: obj = make_text(sym->text); return obj;
    }
  }
  dress(*obj, *sym);
  return obj;
}

void Library::State::dress(DisplayObject& obj, const Symbol& sym) const {
  if (sym.kind == Symbol::Kind::Text) {
    auto* tf = dynamic_cast<TextField*>(&obj);
    if (!tf) {
      std::fprintf(stderr, "library: %s is a text symbol but its factory made no TextField\n",
                   sym.class_name.c_str());
      return;
    }
    apply_text(*tf, sym.text);
    return;
  }
  if (auto* clip = dynamic_cast<MovieClip*>(&obj)) {
    clip->setTimeline(sym.timeline);
  } else {
    // A Sprite shows frame 1: its art and the children that exist there.
    const Timeline& tl = *sym.timeline;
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
  if (sym.kind == Symbol::Kind::Button) {
    obj.mouseChildren = false;
    if (sym.has_caption) {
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
  }
}

// ---- reading the XML ----

namespace {

struct Fault {
  ptrdiff_t offset;
  std::string what;
};

[[noreturn]] void fail(const pugi::xml_node& n, std::string what) {
  throw Fault{n.offset_debug(), std::move(what)};
}

std::string where(const pugi::xml_node& n) {
  std::string s = "<";
  s += n.name();
  s += ">";
  return s;
}

// Every attribute of the element must be one of these: a typo is a fault, not a default.
void allow(const pugi::xml_node& n, std::initializer_list<const char*> names) {
  for (auto a : n.attributes()) {
    bool ok = false;
    for (const char* nm : names)
      if (std::string_view(a.name()) == nm) ok = true;
    if (!ok) fail(n, where(n) + " has no attribute '" + a.name() + "'");
  }
}

double num(const pugi::xml_node& n, const char* attr, double fallback) {
  auto a = n.attribute(attr);
  if (!a) return fallback;
  const char* s = a.value();
  char* end = nullptr;
  double v = std::strtod(s, &end);
  while (end && *end == ' ') ++end;
  if (end == s || *end != '\0' || !std::isfinite(v))
    fail(n, where(n) + " " + attr + "=\"" + s + "\" is not a number");
  return v;
}

double req_num(const pugi::xml_node& n, const char* attr) {
  if (!n.attribute(attr)) fail(n, where(n) + " needs " + attr);
  return num(n, attr, 0);
}

int whole(const pugi::xml_node& n, const char* attr, int fallback) {
  double v = num(n, attr, fallback);
  if (v != std::floor(v) || std::fabs(v) > 1e9)
    fail(n, where(n) + " " + attr + " must be a whole number");
  return int(v);
}

bool flag(const pugi::xml_node& n, const char* attr, bool fallback) {
  auto a = n.attribute(attr);
  if (!a) return fallback;
  std::string_view v = a.value();
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  fail(n, where(n) + " " + attr + "=\"" + std::string(v) + "\" is not true or false");
}

bool parse_hex(std::string_view hex, uint32_t* out) {
  uint32_t v = 0;
  for (char c : hex) {
    int d = c >= '0' && c <= '9' ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + uint32_t(d);
  }
  *out = v;
  return true;
}

Color colour(const pugi::xml_node& n, const char* attr, std::string_view s) {
  uint32_t v = 0;
  if (s.size() == 7 && s[0] == '#' && parse_hex(s.substr(1), &v)) return Color::rgb(v);
  if (s.size() == 9 && s[0] == '#' && parse_hex(s.substr(1), &v))
    return Color{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  fail(n, where(n) + " " + attr + "=\"" + std::string(s) + "\" is not #rrggbb or #rrggbbaa");
}

Paint solid_or_none(const pugi::xml_node& n, const char* attr) {
  auto a = n.attribute(attr);
  if (!a || std::string_view(a.value()) == "none") return Paint::none();
  return Paint::solid(colour(n, attr, a.value()));
}

// <linear for="fill|stroke" x1 y1 x2 y2> or <radial for=".." cx cy r>, with <stop offset color>.
void read_gradient(const pugi::xml_node& g, Shape& shape) {
  Paint p;
  bool linear = std::string_view(g.name()) == "linear";
  if (linear) {
    allow(g, {"for", "x1", "y1", "x2", "y2"});
    p.kind = Paint::Kind::Linear;
    p.p0 = {req_num(g, "x1"), req_num(g, "y1")};
    p.p1 = {req_num(g, "x2"), req_num(g, "y2")};
  } else {
    allow(g, {"for", "cx", "cy", "r"});
    p.kind = Paint::Kind::Radial;
    p.p0 = {req_num(g, "cx"), req_num(g, "cy")};
    p.r1 = req_num(g, "r");
    if (p.r1 <= 0) fail(g, "<radial> r must be above 0");
  }
  for (auto s : g.children()) {
    if (s.type() != pugi::node_element) continue;
    if (std::string_view(s.name()) != "stop") fail(s, where(g) + " holds only <stop>");
    allow(s, {"offset", "color"});
    GradientStop st;
    st.offset = req_num(s, "offset");
    if (st.offset < 0 || st.offset > 1) fail(s, "<stop> offset must lie in 0 … 1");
    if (!s.attribute("color")) fail(s, "<stop> needs color");
    st.color = colour(s, "color", s.attribute("color").value());
    if (!p.stops.empty() && st.offset < p.stops.back().offset)
      fail(s, "<stop> offsets must not decrease");
    p.stops.push_back(st);
  }
  if (p.stops.size() < 2) fail(g, where(g) + " needs at least two <stop>");
  std::string_view target = g.attribute("for") ? g.attribute("for").value() : "fill";
  if (target == "fill") shape.fill = p;
  else if (target == "stroke") shape.stroke = p;
  else fail(g, where(g) + " for=\"" + std::string(target) + "\" is not fill or stroke");
}

// The d attribute: M L C Q Z with absolute coordinates; a command's numbers
// may repeat (after M the extra pairs are lines). Q becomes a cubic. One pass:
// each number is read in place (the attribute's text ends with a NUL).
std::vector<PathOp> read_path(const pugi::xml_node& n, const char* text) {
  std::string_view d = text;
  std::vector<PathOp> ops;
  size_t i = 0;
  char cmd = 0;
  Point cur, start;
  auto skip = [&] {
    while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\n' || d[i] == '\t' || d[i] == '\r'))
      ++i;
  };
  auto number = [&]() -> double {
    skip();
    const char* s = text + i;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    size_t used = size_t(end - s);
    if (used == 0 || !std::isfinite(v)) fail(n, "<path> d: a number is missing after " + std::string(1, cmd));
    i += used;
    return v;
  };
  auto point = [&]() -> Point {
    double x = number();
    double y = number();
    return {x, y};
  };
  for (;;) {
    skip();
    if (i >= d.size()) break;
    char c = d[i];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      if (std::string_view("MLCQZ").find(c) == std::string_view::npos)
        fail(n, std::string("<path> d: command '") + c + "' is not one of M L C Q Z");
      cmd = c;
      ++i;
      if (c == 'Z') {
        ops.push_back({PathOp::Kind::Close, {}, {}, {}});
        cur = start;
        continue;
      }
    } else if (cmd == 0 || cmd == 'Z') {
      fail(n, "<path> d must start with M");
    }
    if (ops.empty() && cmd != 'M') fail(n, "<path> d must start with M");
    switch (cmd) {
      case 'M':
        cur = start = point();
        ops.push_back({PathOp::Kind::Move, cur, {}, {}});
        cmd = 'L';
        break;
      case 'L':
        cur = point();
        ops.push_back({PathOp::Kind::Line, cur, {}, {}});
        break;
      case 'C': {
        Point a = point(), b = point(), e = point();
        ops.push_back({PathOp::Kind::Curve, a, b, e});
        cur = e;
        break;
      }
      case 'Q': {
        Point q = point(), e = point();
        Point a{cur.x + 2.0 / 3.0 * (q.x - cur.x), cur.y + 2.0 / 3.0 * (q.y - cur.y)};
        Point b{e.x + 2.0 / 3.0 * (q.x - e.x), e.y + 2.0 / 3.0 * (q.y - e.y)};
        ops.push_back({PathOp::Kind::Curve, a, b, e});
        cur = e;
        break;
      }
      default:
        break;
    }
  }
  if (ops.empty()) fail(n, "<path> d is empty");
  return ops;
}

bool is_shape(std::string_view name) {
  return name == "rect" || name == "roundrect" || name == "ellipse" || name == "path" ||
         name == "image";
}

Shape read_shape(const pugi::xml_node& n) {
  Shape s;
  std::string_view name = n.name();
  auto box = [&] { s.box = Rect::of(req_num(n, "x"), req_num(n, "y"), req_num(n, "w"), req_num(n, "h")); };
  if (name == "rect") {
    allow(n, {"x", "y", "w", "h", "fill", "stroke", "stroke-width"});
    s.kind = Shape::Kind::Rect;
    box();
  } else if (name == "roundrect") {
    allow(n, {"x", "y", "w", "h", "r", "fill", "stroke", "stroke-width"});
    s.kind = Shape::Kind::RoundRect;
    box();
    s.radius = req_num(n, "r");
  } else if (name == "ellipse") {
    allow(n, {"cx", "cy", "rx", "ry", "fill", "stroke", "stroke-width"});
    s.kind = Shape::Kind::Ellipse;
    double rx = req_num(n, "rx"), ry = req_num(n, "ry");
    s.box = Rect::of(req_num(n, "cx") - rx, req_num(n, "cy") - ry, 2 * rx, 2 * ry);
  } else if (name == "path") {
    allow(n, {"d", "fill", "stroke", "stroke-width"});
    s.kind = Shape::Kind::Path;
    if (!n.attribute("d")) fail(n, "<path> needs d");
    s.path = read_path(n, n.attribute("d").value());
  } else {
    allow(n, {"x", "y", "w", "h", "src"});
    s.kind = Shape::Kind::Image;
    // No size: the picture's own.
    s.box = Rect::of(req_num(n, "x"), req_num(n, "y"), num(n, "w", 0), num(n, "h", 0));
    s.image = n.attribute("src").value();
    if (s.image.empty()) fail(n, "<image> needs src");
  }
  if (s.box.valid && (s.box.w < 0 || s.box.h < 0)) fail(n, where(n) + " has a negative size");
  s.fill = solid_or_none(n, "fill");
  s.stroke = solid_or_none(n, "stroke");
  s.stroke_width = num(n, "stroke-width", s.stroke.visible() ? 1 : 0);
  if (s.stroke_width < 0) fail(n, where(n) + " stroke-width must not be negative");
  for (auto g : n.children()) {
    if (g.type() != pugi::node_element) continue;
    std::string_view gn = g.name();
    if (gn != "linear" && gn != "radial") fail(g, where(n) + " holds only <linear> or <radial>");
    read_gradient(g, s);
  }
  if (s.kind != Shape::Kind::Image && !s.fill.visible() && !s.stroke.visible())
    fail(n, where(n) + " has neither fill nor stroke");
  if (s.stroke.visible() && s.stroke_width == 0) s.stroke_width = 1;
  return s;
}

TextSpec read_text_spec(const pugi::xml_node& n, double default_w, double default_h) {
  TextSpec t;
  t.w = num(n, "w", default_w);
  t.h = num(n, "h", default_h);
  if (t.w <= 0 || t.h <= 0) fail(n, where(n) + " w and h must be above 0");
  t.format.size = num(n, "size", t.format.size);
  if (t.format.size <= 0) fail(n, where(n) + " size must be above 0");
  if (auto a = n.attribute("color")) t.format.color = colour(n, "color", a.value());
  if (auto a = n.attribute("font")) t.format.font = a.value();
  t.format.bold = flag(n, "bold", false);
  if (auto a = n.attribute("align")) {
    std::string_view v = a.value();
    if (v == "left") t.format.align = TextFormat::Align::Left;
    else if (v == "centre" || v == "center") t.format.align = TextFormat::Align::Centre;
    else if (v == "right") t.format.align = TextFormat::Align::Right;
    else fail(n, where(n) + " align=\"" + std::string(v) + "\" is not left, centre or right");
  }
  t.multiline = flag(n, "multiline", false);
  t.type = flag(n, "input", false) ? TextField::Type::Input : TextField::Type::Dynamic;
  t.password = flag(n, "password", false);
  t.max_chars = whole(n, "maxchars", 0);
  if (t.max_chars < 0) fail(n, where(n) + " maxchars must not be negative");
  t.text = n.child_value();
  // "\n" in the initial text is a line break, as the game writes it.
  for (size_t p = 0; (p = t.text.find("\\n", p)) != std::string::npos;) t.text.replace(p, 2, "\n");
  return t;
}

#define TEXT_ATTRS "w", "h", "size", "color", "font", "bold", "align", "multiline", "input", "password", "maxchars"

// A child element: <child>, <hitbox> or <text>, placed by attributes or by <key> elements.
Track read_track(const pugi::xml_node& n, int frames, const std::weak_ptr<const Library::State>& weak,
                 std::vector<std::string>* uses) {
  std::string_view el = n.name();
  ChildSpec desc;
  if (el == "child") {
    allow(n, {"name", "class", "from", "to", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible"});
    desc.kind = ChildSpec::Kind::Class;
    desc.class_name = n.attribute("class").value();
    if (desc.class_name.empty()) fail(n, "<child> needs class");
    uses->push_back(desc.class_name);
  } else if (el == "hitbox") {
    allow(n, {"name", "from", "to", "x", "y", "w", "h", "scale", "scaleX", "scaleY", "rotation"});
    desc.kind = ChildSpec::Kind::HitBox;
    auto g = std::make_shared<Graphics>();
    Shape s;
    s.kind = Shape::Kind::Rect;
    s.box = Rect::of(0, 0, req_num(n, "w"), req_num(n, "h"));
    if (s.box.w <= 0 || s.box.h <= 0) fail(n, "<hitbox> w and h must be above 0");
    s.fill = Paint::solid(Color::rgb(0xff00ff, 0.5));
    g->shapes.push_back(s);
    desc.hit_art = g;
    desc.visible = false;  // not drawn; still counts for hit tests and bounds
  } else {
    allow(n, {"name", "from", "to", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible", TEXT_ATTRS});
    desc.kind = ChildSpec::Kind::Text;
    desc.text = read_text_spec(n, 100, 24);
  }
  Track tr;
  tr.name = n.attribute("name").value();
  if (tr.name.empty() && el != "child") fail(n, where(n) + " needs name");
  tr.from = whole(n, "from", 1);
  tr.to = whole(n, "to", frames);
  if (tr.from < 1 || tr.to > frames || tr.from > tr.to)
    fail(n, where(n) + " from/to must lie within frames 1 … " + std::to_string(frames));
  if (desc.kind != ChildSpec::Kind::HitBox) desc.visible = flag(n, "visible", true);

  auto read_pose = [&](const pugi::xml_node& e, Pose p) {
    p.x = num(e, "x", p.x);
    p.y = num(e, "y", p.y);
    double sc = num(e, "scale", std::nan(""));
    if (!std::isnan(sc)) p.scaleX = p.scaleY = sc;
    p.scaleX = num(e, "scaleX", p.scaleX);
    p.scaleY = num(e, "scaleY", p.scaleY);
    p.rotation = num(e, "rotation", p.rotation);
    p.alpha = num(e, "alpha", p.alpha);
    if (p.alpha < 0 || p.alpha > 1) fail(e, where(e) + " alpha must lie in 0 … 1");
    return p;
  };
  desc.pose = read_pose(n, Pose{});

  // Keyframes start from the child's own attributes; each inherits what it leaves out.
  Pose last = desc.pose;
  for (auto k : n.children()) {
    if (k.type() != pugi::node_element) continue;
    if (std::string_view(k.name()) != "key") fail(k, where(n) + " holds only <key>");
    allow(k, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "tween"});
    if (!k.attribute("frame")) fail(k, "<key> needs frame");
    int frame = whole(k, "frame", 1);
    if (frame < tr.from || frame > tr.to)
      fail(k, "<key> frame " + std::to_string(frame) + " lies outside the child's frames");
    if (!tr.keys.empty() && frame <= tr.keys.back().frame) fail(k, "<key> frames must rise");
    last = read_pose(k, last);
    Keyframe kf = last;
    kf.frame = frame;
    kf.tween = flag(k, "tween", false);
    tr.keys.push_back(kf);
  }
  // One keyframe places the child once, like the attributes: the timeline then
  // leaves it where game code puts it.
  if (tr.keys.size() == 1) {
    desc.pose = tr.keys[0];
    tr.keys.clear();
  }
  tr.make = [weak, desc] { return make_child(weak, desc); };
  return tr;
}

std::vector<int> read_stops(const pugi::xml_node& n, int frames) {
  std::vector<int> out;
  std::istringstream in(n.attribute("stops").value());
  std::string tok;
  while (in >> tok) {
    char* end = nullptr;
    long v = std::strtol(tok.c_str(), &end, 10);
    if (*end != '\0' || v < 1 || v > frames)
      fail(n, "stops: '" + tok + "' is not a frame 1 … " + std::to_string(frames));
    out.push_back(int(v));
  }
  return out;
}

Symbol read_symbol(const pugi::xml_node& n, const std::weak_ptr<const Library::State>& weak,
                   std::vector<std::string>* uses) {
  Symbol sym;
  sym.class_name = n.attribute("class").value();
  if (sym.class_name.empty()) fail(n, "<symbol> needs class");
  std::string_view kind = n.attribute("kind") ? n.attribute("kind").value() : "clip";
  if (kind == "clip") sym.kind = Symbol::Kind::Clip;
  else if (kind == "sprite") sym.kind = Symbol::Kind::Sprite;
  else if (kind == "button") sym.kind = Symbol::Kind::Button;
  else if (kind == "text") sym.kind = Symbol::Kind::Text;
  else fail(n, "kind=\"" + std::string(kind) + "\" is not clip, sprite, button or text");

  if (sym.kind == Symbol::Kind::Text) {
    allow(n, {"class", "kind", TEXT_ATTRS});
    sym.text = read_text_spec(n, 100, 24);
    for (auto c : n.children())
      if (c.type() == pugi::node_element) fail(c, "a text symbol holds only its text");
    return sym;
  }
  allow(n, {"class", "kind", "frames", "stops"});
  int frames = whole(n, "frames", 1);
  if (frames < 1 || frames > 100000) fail(n, "frames must lie in 1 … 100000");
  if (frames > 1 && sym.kind != Symbol::Kind::Clip) fail(n, "only a clip has more than one frame");

  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = frames;
  tl->art.resize(size_t(frames));
  tl->stops = read_stops(n, frames);
  std::shared_ptr<Graphics> loose;  // shapes placed directly in <symbol>: frame 1
  for (auto c : n.children()) {
    if (c.type() != pugi::node_element) continue;
    std::string_view el = c.name();
    if (is_shape(el)) {
      if (!loose) loose = std::make_shared<Graphics>();
      loose->shapes.push_back(read_shape(c));
    } else if (el == "frame") {
      allow(c, {"n"});
      if (!c.attribute("n")) fail(c, "<frame> needs n");
      int f = whole(c, "n", 1);
      if (f < 1 || f > frames) fail(c, "<frame> n=" + std::to_string(f) + " lies outside 1 … " + std::to_string(frames));
      if (tl->art[size_t(f - 1)]) fail(c, "<frame> " + std::to_string(f) + " is drawn twice");
      auto g = std::make_shared<Graphics>();
      for (auto s : c.children()) {
        if (s.type() != pugi::node_element) continue;
        if (!is_shape(s.name())) fail(s, "<frame> holds only shapes, not " + where(s));
        g->shapes.push_back(read_shape(s));
      }
      tl->art[size_t(f - 1)] = g;
    } else if (el == "child" || el == "hitbox" || el == "text") {
      tl->tracks.push_back(read_track(c, frames, weak, uses));
    } else if (el == "caption") {
      if (sym.kind != Symbol::Kind::Button) fail(c, "only a button has a <caption>");
      if (sym.has_caption) fail(c, "a button has one <caption>");
      allow(c, {"size", "color", "font", "bold"});
      sym.caption = read_text_spec(c, 100, 24);
      sym.caption.format.align = TextFormat::Align::Centre;
      sym.has_caption = true;
    } else {
      fail(c, "<symbol> cannot hold " + where(c));
    }
  }
  if (loose) {
    if (tl->art[0]) fail(n, "frame 1 is drawn both in <frame n=\"1\"> and directly in <symbol>");
    tl->art[0] = loose;
  }
  sym.timeline = tl;
  return sym;
}

// Offsets to line numbers, for messages.
struct Lines {
  std::vector<size_t> starts{0};
  explicit Lines(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') starts.push_back(i + 1);
  }
  int at(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    return int(std::upper_bound(starts.begin(), starts.end(), size_t(offset)) - starts.begin());
  }
};

using Holds = std::map<std::string, std::vector<std::string>>;

// A chain of symbol classes, each holding the next as a child, that comes back
// to where it started ("a", "b", "a"); empty when there is none. Depth first
// with a stack of its own, so a long chain cannot exhaust the real one.
std::vector<std::string> find_cycle(const Holds& holds) {
  enum Mark { New, Open, Done };
  std::map<std::string_view, Mark> mark;
  struct Step {
    const std::string* cls;
    const std::vector<std::string>* kids;
    size_t next;
  };
  for (const auto& [start, kids] : holds) {
    if (mark[start] != New) continue;
    mark[start] = Open;
    std::vector<Step> path{{&start, &kids, 0}};
    while (!path.empty()) {
      Step& at = path.back();
      if (at.next == at.kids->size()) {
        mark[*at.cls] = Done;
        path.pop_back();
        continue;
      }
      const std::string& kid = (*at.kids)[at.next++];
      auto sym = holds.find(kid);
      if (sym == holds.end()) continue;  // no symbol: nothing below it
      Mark& m = mark[kid];
      if (m == Open) {
        auto from = std::find_if(path.begin(), path.end(), [&](const Step& s) { return *s.cls == kid; });
        std::vector<std::string> chain;
        for (auto it = from; it != path.end(); ++it) chain.push_back(*it->cls);
        chain.push_back(kid);
        return chain;
      }
      if (m == New) {
        m = Open;
        path.push_back({&sym->first, &sym->second, 0});
      }
    }
  }
  return {};
}

std::string join_chain(const std::vector<std::string>& chain) {
  std::string out;
  for (const auto& c : chain) out += (out.empty() ? "" : " > ") + c;
  return out;
}

}  // namespace

// A symbol that holds itself, directly or through other classes, would be
// made without end: the first one of this load on each cycle is refused.
int Library::State::refuse_cycles(const std::set<std::string>& loaded_now) {
  int dropped = 0;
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

int Library::load_text(std::string_view xml, const std::string& source) {
  Lines lines(xml);
  auto report = [&](ptrdiff_t offset, const std::string& what, const char* skipped) {
    ++state_->faults;
    std::fprintf(stderr, "%s:%d: %s; %s skipped\n", source.c_str(), lines.at(offset), what.c_str(), skipped);
  };
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!res) {
    report(res.offset, std::string("not well-formed XML: ") + res.description(), "file");
    return 0;
  }
  pugi::xml_node top = doc.document_element();
  if (std::string_view(top.name()) != "symbols") {
    report(top.offset_debug(), "the document element must be <symbols>, not " + where(top), "file");
    return 0;
  }
  std::weak_ptr<const State> weak = state_;
  int loaded = 0;
  std::set<std::string> loaded_now;
  for (auto n : top.children()) {
    if (n.type() != pugi::node_element) continue;
    std::string label = n.attribute("class") ? std::string("symbol ") + n.attribute("class").value() : where(n);
    try {
      if (std::string_view(n.name()) != "symbol") fail(n, "<symbols> holds only <symbol>, not " + where(n));
      std::vector<std::string> uses;
      Symbol sym = read_symbol(n, weak, &uses);
      if (state_->symbols.count(sym.class_name)) {
        const Symbol& first = state_->symbols.at(sym.class_name);
        fail(n, "class " + sym.class_name + " is already defined at " + first.file + ":" + std::to_string(first.line));
      }
      sym.file = source;
      sym.line = lines.at(n.offset_debug());
      for (auto& u : uses) state_->uses.emplace_back(u, source + ":" + std::to_string(sym.line));
      std::string cls = sym.class_name;
      state_->symbols.emplace(cls, std::move(sym));
      state_->holds[cls] = std::move(uses);
      loaded_now.insert(cls);
      ++loaded;
    } catch (const Fault& f) {
      report(f.offset, label + ": " + f.what, "entry");
    } catch (const std::exception& e) {  // out of memory and the like: still only this entry
      report(n.offset_debug(), label + ": " + e.what(), "entry");
    }
  }
  return loaded - state_->refuse_cycles(loaded_now);
}

int Library::load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ++state_->faults;
    std::fprintf(stderr, "%s: cannot be read; file skipped\n", path.c_str());
    return 0;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  return load_text(buf.str(), path);
}

int Library::load_dir(const std::string& dir) {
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
  for (const auto& f : files) loaded += load_file(f);
  // A child of a class that nothing defines shows as an empty Sprite; say so once, now.
  std::set<std::string> told;
  for (const auto& [cls, at] : state_->uses) {
    if (has(cls) || state_->refused.count(cls) || cls == "Sprite" || cls == "MovieClip" || cls == "TextField" || !told.insert(cls).second)
      continue;
    std::fprintf(stderr, "%s: warning: child class %s is defined by no symbol\n", at.c_str(), cls.c_str());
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
