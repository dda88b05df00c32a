#include "platform/symbol_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_map>

namespace platform {

namespace {

// ---- faults and attributes ----

struct Fault {
  ptrdiff_t offset;
  std::string what;
};

[[noreturn]] void fail(const pugi::xml_node& n, std::string what) { throw Fault{n.offset_debug(), std::move(what)}; }

std::string where(const pugi::xml_node& n) {
  std::string s = "<";
  s += n.name();
  s += ">";
  return s;
}

// An element's attributes. Every one must be among the names the element may
// have: a typo is a fault, not a default. They are gone through once, and
// then looked up by name among those present (as with the element's own
// lookup, the first of a name counts).
class Attrs {
 public:
  Attrs(const pugi::xml_node& n, std::initializer_list<std::string_view> names) : n_(n) {
    for (auto a : n.attributes()) {
      std::string_view name = a.name();
      if (std::none_of(names.begin(), names.end(), [&](std::string_view known) { return same(known, name); }))
        fail(n, where(n) + " has no attribute '" + a.name() + "'");
      if (!get(name) && count_ < kMost) {  // only names of the list, each once: never more than kMost
        names_[count_] = name;
        values_[count_++] = a.value();
      }
    }
  }

  const pugi::xml_node& node() const { return n_; }
  // The attribute's value, null when the element has none of that name.
  const char* get(std::string_view name) const {
    for (size_t i = 0; i < count_; ++i)
      if (same(names_[i], name)) return values_[i];
    return nullptr;
  }

 private:
  // Names are short and mostly differ in length or first letter: those are looked at first.
  static bool same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a.compare(b) == 0));
  }

  static constexpr size_t kMost = 24;  // the longest list of names an element may have
  pugi::xml_node n_;
  std::array<std::string_view, kMost> names_;
  std::array<const char*, kMost> values_;
  size_t count_ = 0;
};

// A number as strtod reads it from s (end is where the text stops); returns
// where the number stops, s for none. The plain forms the files are written in
// go through from_chars, which gives the same value quicker; whatever it does
// not take whole (a '+', leading blanks, hex, a number out of range) goes to
// strtod.
const char* read_double(const char* s, const char* end, double* v) {
  if ((*s >= '0' && *s <= '9') || *s == '-' || *s == '.') {
    auto [stop, ec] = std::from_chars(s, end, *v);
    if (ec == std::errc() && *stop != 'x' && *stop != 'X') return stop;
  }
  char* stop = nullptr;
  *v = std::strtod(s, &stop);
  return stop;
}

double num(const Attrs& a, const char* attr, double fallback) {
  const char* s = a.get(attr);
  if (!s) return fallback;
  double v = 0;
  const char* end = read_double(s, s + std::strlen(s), &v);
  while (*end == ' ') ++end;
  if (end == s || *end != '\0' || !std::isfinite(v))
    fail(a.node(), where(a.node()) + " " + attr + "=\"" + s + "\" is not a number");
  return v;
}

double req_num(const Attrs& a, const char* attr) {
  if (!a.get(attr)) fail(a.node(), where(a.node()) + " needs " + attr);
  return num(a, attr, 0);
}

int whole(const Attrs& a, const char* attr, int fallback) {
  double v = num(a, attr, fallback);
  if (v != std::floor(v) || std::fabs(v) > 1e9) fail(a.node(), where(a.node()) + " " + attr + " must be a whole number");
  return int(v);
}

bool flag(const Attrs& a, const char* attr, bool fallback) {
  const char* s = a.get(attr);
  if (!s) return fallback;
  std::string_view v = s;
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  fail(a.node(), where(a.node()) + " " + attr + "=\"" + std::string(v) + "\" is not true or false");
}

bool parse_hex(std::string_view hex, uint32_t* out) {
  uint32_t v = 0;
  for (char c : hex) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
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

Paint solid_or_none(const Attrs& a, const char* attr) {
  const char* s = a.get(attr);
  if (!s || std::string_view(s) == "none") return Paint::none();
  return Paint::solid(colour(a.node(), attr, s));
}

// ---- shapes ----

// The <stop offset color> elements of a gradient, in rising order.
void read_gradient_stops(const pugi::xml_node& g, Paint& p) {
  for (auto s : g.children()) {
    if (s.type() != pugi::node_element) continue;
    if (std::string_view(s.name()) != "stop") fail(s, where(g) + " holds only <stop>");
    Attrs a(s, {"offset", "color"});
    GradientStop st;
    st.offset = req_num(a, "offset");
    if (st.offset < 0 || st.offset > 1) fail(s, "<stop> offset must lie in 0 … 1");
    if (!a.get("color")) fail(s, "<stop> needs color");
    st.color = colour(s, "color", a.get("color"));
    if (!p.stops.empty() && st.offset < p.stops.back().offset) fail(s, "<stop> offsets must not decrease");
    p.stops.push_back(st);
  }
  if (p.stops.size() < 2) fail(g, where(g) + " needs at least two <stop>");
}

// <linear for="fill|stroke" x1 y1 x2 y2> or <radial for=".." cx cy r>, with <stop offset color>.
void read_gradient(const pugi::xml_node& g, Shape& shape) {
  Paint p;
  bool linear = std::string_view(g.name()) == "linear";
  Attrs a = linear ? Attrs(g, {"for", "x1", "y1", "x2", "y2"}) : Attrs(g, {"for", "cx", "cy", "r"});
  if (linear) {
    p.kind = Paint::Kind::Linear;
    p.p0 = {req_num(a, "x1"), req_num(a, "y1")};
    p.p1 = {req_num(a, "x2"), req_num(a, "y2")};
  } else {
    p.kind = Paint::Kind::Radial;
    p.p0 = {req_num(a, "cx"), req_num(a, "cy")};
    p.r1 = req_num(a, "r");
    if (p.r1 <= 0) fail(g, "<radial> r must be above 0");
  }
  read_gradient_stops(g, p);
  std::string_view target = a.get("for") ? a.get("for") : "fill";
  if (target == "fill") shape.fill = p;
  else if (target == "stroke") shape.stroke = p;
  else fail(g, where(g) + " for=\"" + std::string(target) + "\" is not fill or stroke");
}

// The d attribute: M L C Q Z with absolute coordinates; a command's numbers
// may repeat (after M the extra pairs are lines). Q becomes a cubic. One pass:
// each number is read in place (the attribute's text ends with a NUL).
class PathReader {
 public:
  PathReader(const pugi::xml_node& n, const char* text) : n_(n), text_(text), d_(text) {}

  std::vector<PathOp> read() {
    for (skip(); i_ < d_.size(); skip()) {
      if (std::isalpha(static_cast<unsigned char>(d_[i_]))) {
        if (!command()) continue;
      } else if (cmd_ == 0 || cmd_ == 'Z') {
        fail(n_, "<path> d must start with M");
      }
      if (ops_.empty() && cmd_ != 'M') fail(n_, "<path> d must start with M");
      segment();
    }
    if (ops_.empty()) fail(n_, "<path> d is empty");
    return std::move(ops_);
  }

 private:
  void skip() {
    while (i_ < d_.size() && (d_[i_] == ' ' || d_[i_] == ',' || d_[i_] == '\n' || d_[i_] == '\t' || d_[i_] == '\r'))
      ++i_;
  }

  double number() {
    skip();
    const char* s = text_ + i_;
    double v = 0;
    size_t used = size_t(read_double(s, text_ + d_.size(), &v) - s);
    if (used == 0 || !std::isfinite(v)) fail(n_, "<path> d: a number is missing after " + std::string(1, cmd_));
    i_ += used;
    return v;
  }

  Point point() {
    double x = number();
    double y = number();
    return {x, y};
  }

  // Takes the command letter; false for Z, which closes the path and takes no numbers.
  bool command() {
    char c = d_[i_];
    if (std::string_view("MLCQZ").find(c) == std::string_view::npos)
      fail(n_, std::string("<path> d: command '") + c + "' is not one of M L C Q Z");
    cmd_ = c;
    ++i_;
    if (c != 'Z') return true;
    ops_.push_back({PathOp::Kind::Close, {}, {}, {}});
    cur_ = start_;
    return false;
  }

  // One set of the current command's numbers.
  void segment() {
    switch (cmd_) {
      case 'M':
        cur_ = start_ = point();
        ops_.push_back({PathOp::Kind::Move, cur_, {}, {}});
        cmd_ = 'L';
        break;
      case 'L':
        cur_ = point();
        ops_.push_back({PathOp::Kind::Line, cur_, {}, {}});
        break;
      case 'C': {
        Point a = point(), b = point(), e = point();
        ops_.push_back({PathOp::Kind::Curve, a, b, e});
        cur_ = e;
        break;
      }
      case 'Q': {
        Point q = point(), e = point();
        Point a{cur_.x + 2.0 / 3.0 * (q.x - cur_.x), cur_.y + 2.0 / 3.0 * (q.y - cur_.y)};
        Point b{e.x + 2.0 / 3.0 * (q.x - e.x), e.y + 2.0 / 3.0 * (q.y - e.y)};
        ops_.push_back({PathOp::Kind::Curve, a, b, e});
        cur_ = e;
        break;
      }
      default: break;
    }
  }

  const pugi::xml_node& n_;
  const char* text_;
  std::string_view d_;
  size_t i_ = 0;
  char cmd_ = 0;
  Point cur_, start_;
  std::vector<PathOp> ops_;
};

bool is_shape(std::string_view name) {
  return name == "rect" || name == "roundrect" || name == "ellipse" || name == "path" || name == "image";
}

bool is_track(std::string_view name) { return name == "child" || name == "hitbox" || name == "text"; }

// How many element children of n `is` (is_shape, is_track) takes: room to
// make before reading them, so that nothing read is moved as the lists grow.
size_t count_children(const pugi::xml_node& n, bool (*is)(std::string_view)) {
  size_t count = 0;
  for (auto c : n.children())
    if (c.type() == pugi::node_element && is(c.name())) ++count;
  return count;
}

// The shape's attributes, checked against the names its kind may have.
Attrs shape_attrs(const pugi::xml_node& n) {
  std::string_view name = n.name();
  if (name == "rect") return Attrs(n, {"x", "y", "w", "h", "fill", "stroke", "stroke-width"});
  if (name == "roundrect") return Attrs(n, {"x", "y", "w", "h", "r", "fill", "stroke", "stroke-width"});
  if (name == "ellipse") return Attrs(n, {"cx", "cy", "rx", "ry", "fill", "stroke", "stroke-width"});
  if (name == "path") return Attrs(n, {"d", "fill", "stroke", "stroke-width"});
  return Attrs(n, {"x", "y", "w", "h", "src"});
}

// The shape's kind and its outline: a box, a path or a picture.
void read_outline(const Attrs& a, Shape& s) {
  const pugi::xml_node& n = a.node();
  std::string_view name = n.name();
  auto box = [&] { s.box = Rect::of(req_num(a, "x"), req_num(a, "y"), req_num(a, "w"), req_num(a, "h")); };
  if (name == "rect") {
    s.kind = Shape::Kind::Rect;
    box();
  } else if (name == "roundrect") {
    s.kind = Shape::Kind::RoundRect;
    box();
    s.radius = req_num(a, "r");
  } else if (name == "ellipse") {
    s.kind = Shape::Kind::Ellipse;
    double rx = req_num(a, "rx"), ry = req_num(a, "ry");
    s.box = Rect::of(req_num(a, "cx") - rx, req_num(a, "cy") - ry, 2 * rx, 2 * ry);
  } else if (name == "path") {
    s.kind = Shape::Kind::Path;
    if (!a.get("d")) fail(n, "<path> needs d");
    s.path = PathReader(n, a.get("d")).read();
  } else {
    s.kind = Shape::Kind::Image;
    // No size: the picture's own.
    s.box = Rect::of(req_num(a, "x"), req_num(a, "y"), num(a, "w", 0), num(a, "h", 0));
    if (const char* src = a.get("src")) s.image = src;
    if (s.image.empty()) fail(n, "<image> needs src");
  }
  if (s.box.valid && (s.box.w < 0 || s.box.h < 0)) fail(n, where(n) + " has a negative size");
}

Shape read_shape(const pugi::xml_node& n) {
  Shape s;
  Attrs a = shape_attrs(n);
  read_outline(a, s);
  s.fill = solid_or_none(a, "fill");
  s.stroke = solid_or_none(a, "stroke");
  s.stroke_width = num(a, "stroke-width", s.stroke.visible() ? 1 : 0);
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

// ---- text fields ----

TextFormat::Align read_align(const pugi::xml_node& n, std::string_view v) {
  if (v == "left") return TextFormat::Align::Left;
  if (v == "centre" || v == "center") return TextFormat::Align::Centre;
  if (v == "right") return TextFormat::Align::Right;
  fail(n, where(n) + " align=\"" + std::string(v) + "\" is not left, centre or right");
}

TextSpec read_text_spec(const Attrs& a, double default_w, double default_h) {
  const pugi::xml_node& n = a.node();
  TextSpec t;
  t.w = num(a, "w", default_w);
  t.h = num(a, "h", default_h);
  if (t.w <= 0 || t.h <= 0) fail(n, where(n) + " w and h must be above 0");
  t.format.size = num(a, "size", t.format.size);
  if (t.format.size <= 0) fail(n, where(n) + " size must be above 0");
  if (const char* v = a.get("color")) t.format.color = colour(n, "color", v);
  if (const char* v = a.get("font")) t.format.font = v;
  t.format.bold = flag(a, "bold", false);
  if (const char* v = a.get("align")) t.format.align = read_align(n, v);
  t.multiline = flag(a, "multiline", false);
  t.type = flag(a, "input", false) ? TextField::Type::Input : TextField::Type::Dynamic;
  t.password = flag(a, "password", false);
  t.max_chars = whole(a, "maxchars", 0);
  if (t.max_chars < 0) fail(n, where(n) + " maxchars must not be negative");
  t.text = n.child_value();
  // "\n" in the initial text is a line break, as the game writes it.
  for (size_t p = 0; (p = t.text.find("\\n", p)) != std::string::npos;) t.text.replace(p, 2, "\n");
  return t;
}

#define TEXT_ATTRS "w", "h", "size", "color", "font", "bold", "align", "multiline", "input", "password", "maxchars"

// ---- children ----

// The attributes of a <child>, <hitbox> or <text> element.
Attrs child_attrs(const pugi::xml_node& n) {
  std::string_view el = n.name();
  if (el == "child")
    return Attrs(n, {"name", "class", "from", "to", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible"});
  if (el == "hitbox") return Attrs(n, {"name", "from", "to", "x", "y", "w", "h", "scale", "scaleX", "scaleY", "rotation"});
  return Attrs(n, {"name", "from", "to", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible", TEXT_ATTRS});
}

// What a <child>, <hitbox> or <text> element makes.
ChildSpec read_child(const Attrs& a) {
  const pugi::xml_node& n = a.node();
  std::string_view el = n.name();
  ChildSpec desc;
  if (el == "child") {
    desc.kind = ChildSpec::Kind::Class;
    if (const char* cls = a.get("class")) desc.class_name = cls;
    if (desc.class_name.empty()) fail(n, "<child> needs class");
  } else if (el == "hitbox") {
    desc.kind = ChildSpec::Kind::HitBox;
    auto g = std::make_shared<Graphics>();
    Shape s;
    s.kind = Shape::Kind::Rect;
    s.box = Rect::of(0, 0, req_num(a, "w"), req_num(a, "h"));
    if (s.box.w <= 0 || s.box.h <= 0) fail(n, "<hitbox> w and h must be above 0");
    s.fill = Paint::solid(Color::rgb(0xff00ff, 0.5));
    g->shapes.push_back(s);
    desc.hit_art = g;
    desc.visible = false;  // not drawn; still counts for hit tests and bounds
  } else {
    desc.kind = ChildSpec::Kind::Text;
    desc.text = read_text_spec(a, 100, 24);
  }
  return desc;
}

// The element's place attributes over `p`: what it leaves out stays.
Pose read_pose(const Attrs& e, Pose p) {
  p.x = num(e, "x", p.x);
  p.y = num(e, "y", p.y);
  double sc = num(e, "scale", std::nan(""));
  if (!std::isnan(sc)) p.scaleX = p.scaleY = sc;
  p.scaleX = num(e, "scaleX", p.scaleX);
  p.scaleY = num(e, "scaleY", p.scaleY);
  p.rotation = num(e, "rotation", p.rotation);
  p.alpha = num(e, "alpha", p.alpha);
  if (p.alpha < 0 || p.alpha > 1) fail(e.node(), where(e.node()) + " alpha must lie in 0 … 1");
  return p;
}

// The child's <key> elements. Keyframes start from the child's own attributes;
// each inherits what it leaves out.
void read_keys(const pugi::xml_node& n, Track& tr, ChildSpec& desc) {
  Pose last = desc.pose;
  for (auto k : n.children()) {
    if (k.type() != pugi::node_element) continue;
    if (std::string_view(k.name()) != "key") fail(k, where(n) + " holds only <key>");
    Attrs a(k, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "tween"});
    if (!a.get("frame")) fail(k, "<key> needs frame");
    int frame = whole(a, "frame", 1);
    if (frame < tr.from || frame > tr.to)
      fail(k, "<key> frame " + std::to_string(frame) + " lies outside the child's frames");
    if (!tr.keys.empty() && frame <= tr.keys.back().frame) fail(k, "<key> frames must rise");
    last = read_pose(a, last);
    Keyframe kf = last;
    kf.frame = frame;
    kf.tween = flag(a, "tween", false);
    tr.keys.push_back(kf);
  }
  // One keyframe places the child once, like the attributes: the timeline then
  // leaves it where game code puts it.
  if (tr.keys.size() == 1) {
    desc.pose = tr.keys[0];
    tr.keys.clear();
  }
}

// A child element, placed by attributes or by <key> elements: a track of the
// timeline and what it makes.
void read_track(const pugi::xml_node& n, SymbolDesc& out) {
  int frames = out.timeline->totalFrames;
  Attrs a = child_attrs(n);
  ChildSpec desc = read_child(a);
  Track tr;
  if (const char* name = a.get("name")) tr.name = name;
  if (tr.name.empty() && std::string_view(n.name()) != "child") fail(n, where(n) + " needs name");
  tr.from = whole(a, "from", 1);
  tr.to = whole(a, "to", frames);
  if (tr.from < 1 || tr.to > frames || tr.from > tr.to)
    fail(n, where(n) + " from/to must lie within frames 1 … " + std::to_string(frames));
  if (desc.kind != ChildSpec::Kind::HitBox) desc.visible = flag(a, "visible", true);
  desc.pose = read_pose(a, Pose{});
  read_keys(n, tr, desc);
  out.timeline->tracks.push_back(std::move(tr));
  out.children.push_back(std::move(desc));
}

// ---- symbols ----

std::vector<int> read_stops(const Attrs& a, int frames) {
  const pugi::xml_node& n = a.node();
  std::vector<int> out;
  const char* stops = a.get("stops");
  std::istringstream in(stops ? stops : "");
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

Symbol::Kind read_kind(const pugi::xml_node& n) {
  std::string_view kind = n.attribute("kind") ? n.attribute("kind").value() : "clip";
  if (kind == "clip") return Symbol::Kind::Clip;
  if (kind == "sprite") return Symbol::Kind::Sprite;
  if (kind == "button") return Symbol::Kind::Button;
  if (kind == "text") return Symbol::Kind::Text;
  fail(n, "kind=\"" + std::string(kind) + "\" is not clip, sprite, button or text");
}

void read_text_symbol(const pugi::xml_node& n, Symbol& sym) {
  sym.text = read_text_spec(Attrs(n, {"class", "kind", TEXT_ATTRS}), 100, 24);
  for (auto c : n.children())
    if (c.type() == pugi::node_element) fail(c, "a text symbol holds only its text");
}

// <frame n>: the shapes that frame n draws.
void read_frame(const pugi::xml_node& c, Timeline& tl) {
  int frames = tl.totalFrames;
  Attrs a(c, {"n"});
  if (!a.get("n")) fail(c, "<frame> needs n");
  int f = whole(a, "n", 1);
  if (f < 1 || f > frames) fail(c, "<frame> n=" + std::to_string(f) + " lies outside 1 … " + std::to_string(frames));
  if (tl.art[size_t(f - 1)]) fail(c, "<frame> " + std::to_string(f) + " is drawn twice");
  auto g = std::make_shared<Graphics>();
  g->shapes.reserve(count_children(c, is_shape));
  for (auto s : c.children()) {
    if (s.type() != pugi::node_element) continue;
    if (!is_shape(s.name())) fail(s, "<frame> holds only shapes, not " + where(s));
    g->shapes.push_back(read_shape(s));
  }
  tl.art[size_t(f - 1)] = g;
}

void read_caption(const pugi::xml_node& c, Symbol& sym) {
  if (sym.kind != Symbol::Kind::Button) fail(c, "only a button has a <caption>");
  if (sym.has_caption) fail(c, "a button has one <caption>");
  sym.caption = read_text_spec(Attrs(c, {"size", "color", "font", "bold"}), 100, 24);
  sym.caption.format.align = TextFormat::Align::Centre;
  sym.has_caption = true;
}

// One element inside a <symbol> of a kind with a timeline. Shapes placed
// directly in it gather in `loose`, frame 1's art.
void read_part(const pugi::xml_node& c, SymbolDesc& out, std::shared_ptr<Graphics>& loose) {
  std::string_view el = c.name();
  if (is_shape(el)) {
    if (!loose) {
      loose = std::make_shared<Graphics>();
      loose->shapes.reserve(count_children(c.parent(), is_shape));
    }
    loose->shapes.push_back(read_shape(c));
  } else if (el == "frame") {
    read_frame(c, *out.timeline);
  } else if (is_track(el)) {
    read_track(c, out);
  } else if (el == "caption") {
    read_caption(c, out.symbol);
  } else {
    fail(c, "<symbol> cannot hold " + where(c));
  }
}

SymbolDesc read_symbol(const pugi::xml_node& n) {
  SymbolDesc out;
  Symbol& sym = out.symbol;
  sym.class_name = n.attribute("class").value();
  if (sym.class_name.empty()) fail(n, "<symbol> needs class");
  sym.kind = read_kind(n);
  if (sym.kind == Symbol::Kind::Text) {
    read_text_symbol(n, sym);
    return out;
  }
  Attrs a(n, {"class", "kind", "frames", "stops"});
  int frames = whole(a, "frames", 1);
  if (frames < 1 || frames > 100000) fail(n, "frames must lie in 1 … 100000");
  if (frames > 1 && sym.kind != Symbol::Kind::Clip) fail(n, "only a clip has more than one frame");

  out.timeline = std::make_shared<Timeline>();
  Timeline& tl = *out.timeline;
  tl.totalFrames = frames;
  tl.art.resize(size_t(frames));
  tl.stops = read_stops(a, frames);
  size_t tracks = count_children(n, is_track);
  tl.tracks.reserve(tracks);
  out.children.reserve(tracks);
  std::shared_ptr<Graphics> loose;
  for (auto c : n.children())
    if (c.type() == pugi::node_element) read_part(c, out, loose);
  if (loose) {
    if (tl.art[0]) fail(n, "frame 1 is drawn both in <frame n=\"1\"> and directly in <symbol>");
    tl.art[0] = loose;
  }
  return out;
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

// One child element of <symbols>: its symbol, or the fault that skips it.
SymbolEntry read_entry(const pugi::xml_node& n, const Lines& lines, const std::string& source) {
  std::string label = n.attribute("class") ? std::string("symbol ") + n.attribute("class").value() : where(n);
  try {
    if (std::string_view(n.name()) != "symbol") fail(n, "<symbols> holds only <symbol>, not " + where(n));
    SymbolDesc desc = read_symbol(n);
    desc.symbol.file = source;
    desc.symbol.line = lines.at(n.offset_debug());
    return desc;
  } catch (const Fault& f) {
    return ReadFault{lines.at(f.offset), label + ": " + f.what};
  } catch (const std::exception& e) {  // out of memory and the like: still only this entry
    return ReadFault{lines.at(n.offset_debug()), label + ": " + e.what()};
  }
}

}  // namespace

std::vector<SymbolEntry> read_symbol_file(std::string_view xml, const std::string& source) {
  Lines lines(xml);
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!res) return {ReadFault{lines.at(res.offset), std::string("not well-formed XML: ") + res.description(), "file"}};
  pugi::xml_node top = doc.document_element();
  if (std::string_view(top.name()) != "symbols")
    return {
        ReadFault{lines.at(top.offset_debug()), "the document element must be <symbols>, not " + where(top), "file"}};
  std::vector<SymbolEntry> entries;
  for (auto n : top.children())
    if (n.type() == pugi::node_element) entries.push_back(read_entry(n, lines, source));
  return entries;
}

namespace {

enum Mark { New, Open, Done };
using Marks = std::unordered_map<std::string_view, Mark>;

// Depth first from `start` (not yet marked), with a stack of its own so that a
// long chain cannot exhaust the real one: the first chain that comes back to a
// class on the way, or empty.
std::vector<std::string> cycle_from(const ClassGraph& holds, ClassGraph::const_iterator start, Marks& mark) {
  struct Step {
    const std::string* cls;
    const std::vector<std::string>* kids;
    size_t next;
  };
  mark[start->first] = Open;
  std::vector<Step> path{{&start->first, &start->second, 0}};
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
  return {};
}

}  // namespace

std::vector<std::string> find_cycle(const ClassGraph& holds) {
  Marks mark;
  for (auto start = holds.begin(); start != holds.end(); ++start) {
    if (mark[start->first] != New) continue;
    if (auto chain = cycle_from(holds, start, mark); !chain.empty()) return chain;
  }
  return {};
}

bool cycle_through(const ClassGraph& holds, const std::set<std::string>& added) {
  Marks mark;
  for (const std::string& cls : added) {
    auto start = holds.find(cls);
    if (start == holds.end() || mark[start->first] != New) continue;
    if (!cycle_from(holds, start, mark).empty()) return true;
  }
  return false;
}

}  // namespace platform
