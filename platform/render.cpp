#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/drawing_library.h"
#include "platform/graphics.h"
#include "platform/stage.h"
#include "platform/text.h"

namespace platform {

namespace {

std::string& asset_dir_setting() {
  static std::string dir = "assets";
  return dir;
}

// Every kSweepEvery draws, cache entries not used for kKeepDraws draws are freed
// (about 20 s at 30 frames a second: a panel shown again soon stays warm).
constexpr uint64_t kSweepEvery = 64;
constexpr uint64_t kKeepDraws = 600;
// Art of at most this many device pixels is kept as a bitmap per transform;
// larger art is drawn as vectors every frame. An art shown at many transforms
// at once (stars, a tween's steps) keeps a bitmap for each, up to a bound, so a
// tween that goes on and on cannot fill the budget alone.
constexpr double kMaxBitmapPixels = 2048.0 * 1280.0;
constexpr size_t kBitmapsPerArt = 32;
// Bigger art is kept as square tiles of this many pixels a side, only those
// that come into view being made; art reaching past kMaxDevicePixels from
// its origin is drawn as vectors.
constexpr int kTilePixels = 512;
constexpr double kMaxDevicePixels = 1 << 20;
// The linear part of a bitmap's transform is rounded to this grid (far below a
// pixel even across the largest bitmap), so that the products of scales and
// rotations down the tree, and tweens, give the same transform again.
constexpr double kLinearGrid = 4096;
// A frame's changes are drawn as at most this many separate areas.
constexpr size_t kMaxAreas = 8;
constexpr size_t kBitmapBudgetBytes = size_t(96) << 20;
// Empty space between a text field's box and its text, as on the Flash stage.
constexpr double kGutter = 2;

struct CairoFree {
  void operator()(cairo_path_t* p) const { drawing().cairo_path_destroy(p); }
  void operator()(cairo_pattern_t* p) const { drawing().cairo_pattern_destroy(p); }
  void operator()(cairo_surface_t* s) const { drawing().cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { drawing().cairo_destroy(c); }
  void operator()(PangoLayout* l) const { drawing().g_object_unref(l); }
  void operator()(PangoContext* c) const { drawing().g_object_unref(c); }
};
template <class T>
using Owned = std::unique_ptr<T, CairoFree>;

void set_color(cairo_t* cr, Color c, double alpha) {
  drawing().cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0 * alpha);
}

// A gradient as a cairo pattern, its stops faded by alpha; null for other kinds.
cairo_pattern_t* make_gradient(const Paint& p, double alpha) {
  cairo_pattern_t* pat = nullptr;
  if (p.kind == Paint::Kind::Linear) pat = drawing().cairo_pattern_create_linear(p.p0.x, p.p0.y, p.p1.x, p.p1.y);
  else if (p.kind == Paint::Kind::Radial)
    pat = drawing().cairo_pattern_create_radial(p.p0.x, p.p0.y, 0, p.p0.x, p.p0.y, std::max(p.r1, 0.0));
  if (!pat) return nullptr;
  for (const GradientStop& s : p.stops) {
    const Color& c = s.color;
    drawing().cairo_pattern_add_color_stop_rgba(pat, std::clamp(s.offset, 0.0, 1.0), c.r / 255.0, c.g / 255.0,
                                                c.b / 255.0, c.a / 255.0 * alpha);
  }
  drawing().cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  return pat;
}

// Sets the source for a paint; the cached pattern serves full opacity only.
bool set_paint(cairo_t* cr, const Paint& p, cairo_pattern_t* cached, double alpha) {
  switch (p.kind) {
    case Paint::Kind::None: return false;
    case Paint::Kind::Solid: set_color(cr, p.color, alpha); return true;
    case Paint::Kind::Linear:
    case Paint::Kind::Radial: break;
  }
  if (cached && alpha >= 1) {
    drawing().cairo_set_source(cr, cached);
  } else {
    Owned<cairo_pattern_t> pat(make_gradient(p, alpha));
    drawing().cairo_set_source(cr, pat.get());
  }
  return true;
}

void add_shape_path(cairo_t* cr, const Shape& s) {
  const Rect& b = s.box;
  switch (s.kind) {
    case Shape::Kind::Rect:
    case Shape::Kind::Image: drawing().cairo_rectangle(cr, b.x, b.y, b.w, b.h); break;
    case Shape::Kind::RoundRect: {
      double r = std::clamp(s.radius, 0.0, std::min(b.w, b.h) / 2);
      if (!(r > 0)) {
        drawing().cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        break;
      }
      drawing().cairo_new_sub_path(cr);
      drawing().cairo_arc(cr, b.right() - r, b.y + r, r, -M_PI / 2, 0);
      drawing().cairo_arc(cr, b.right() - r, b.bottom() - r, r, 0, M_PI / 2);
      drawing().cairo_arc(cr, b.x + r, b.bottom() - r, r, M_PI / 2, M_PI);
      drawing().cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 1.5 * M_PI);
      drawing().cairo_close_path(cr);
      break;
    }
    case Shape::Kind::Ellipse:
      if (!(b.w > 0 && b.h > 0)) break;
      drawing().cairo_save(cr);
      drawing().cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
      drawing().cairo_scale(cr, b.w / 2, b.h / 2);
      drawing().cairo_new_sub_path(cr);
      drawing().cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      drawing().cairo_close_path(cr);
      drawing().cairo_restore(cr);
      break;
    case Shape::Kind::Path:
      for (const PathOp& op : s.path) {
        switch (op.kind) {
          case PathOp::Kind::Move: drawing().cairo_move_to(cr, op.p1.x, op.p1.y); break;
          case PathOp::Kind::Line: drawing().cairo_line_to(cr, op.p1.x, op.p1.y); break;
          case PathOp::Kind::Curve:
            drawing().cairo_curve_to(cr, op.p1.x, op.p1.y, op.p2.x, op.p2.y, op.p3.x, op.p3.y);
            break;
          case PathOp::Kind::Close: drawing().cairo_close_path(cr); break;
        }
      }
      break;
  }
}

bool finite_rect(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

Rect grown(const Rect& r, double by) { return Rect::of(r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by); }

// A box of whole device pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool contains(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  PixelBox moved(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

// The box of the surface's opaque pixels when every pixel in it is opaque
// (a sky, a backdrop); empty otherwise.
PixelBox opaque_box(cairo_surface_t* s) {
  const unsigned char* data = drawing().cairo_image_surface_get_data(s);
  int w = drawing().cairo_image_surface_get_width(s), h = drawing().cairo_image_surface_get_height(s);
  int stride = drawing().cairo_image_surface_get_stride(s);
  auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride)); };
  auto opaque = [](uint32_t px) { return (px >> 24) == 0xff; };
  PixelBox box{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const uint32_t* r = row(y);
    for (int x = 0; x < w; ++x)
      if (opaque(r[x])) {
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
      }
  }
  if (box.empty()) return {};
  for (int y = box.y0; y < box.y1; ++y)
    if (!std::all_of(row(y) + box.x0, row(y) + box.x1, opaque)) return {};
  return box;
}

// The clip of cr as one box of whole device pixels; false when it is not one.
bool pixel_clip(cairo_t* cr, PixelBox& box) {
  drawing().cairo_save(cr);
  drawing().cairo_identity_matrix(cr);
  cairo_rectangle_list_t* list = drawing().cairo_copy_clip_rectangle_list(cr);
  drawing().cairo_restore(cr);
  bool one = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1;
  if (one) {
    const cairo_rectangle_t& r = list->rectangles[0];
    one = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
          r.height == std::floor(r.height) && std::abs(r.x) < 1e6 && std::abs(r.y) < 1e6;
    if (one) box = {int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height)};
  }
  drawing().cairo_rectangle_list_destroy(list);
  return one;
}

struct CachedShape {
  Owned<cairo_path_t> path;             // null: nothing to fill or stroke
  Owned<cairo_pattern_t> fill, stroke;  // gradients at full opacity
  cairo_surface_t* image = nullptr;     // borrowed from the image cache
};

// The art drawn once for one linear transform (scale, rotation, skew) into
// pixels; any whole-pixel move of it is then a copy.
struct Bitmap {
  double a = 0, b = 0, c = 0, d = 0;
  Owned<cairo_surface_t> pixels;
  int x = 0, y = 0;  // top-left relative to the art's origin, device pixels
  uint64_t used = 0;
  PixelBox opaque;    // a box of the bitmap every pixel of which is opaque; may be empty
  bool tile = false;  // one tile of art too big for one bitmap
  size_t bytes() const {
    return size_t(drawing().cairo_image_surface_get_stride(pixels.get())) *
           size_t(drawing().cairo_image_surface_get_height(pixels.get()));
  }
};

struct ArtEntry {
  std::weak_ptr<const Graphics> owner;
  std::vector<CachedShape> shapes;
  Rect bounds;  // for skipping art outside the clip; invalid: never skipped
  std::vector<Bitmap> bitmaps;
  uint64_t used = 0;
};

struct LayoutKey {
  uint64_t version = 0;
  std::string text;
  TextFormat format;
  double box_w = 0, box_h = 0;
  bool wrap = false;

  bool operator==(const LayoutKey& o) const {
    const TextFormat& f = format;
    const TextFormat& g = o.format;
    return version == o.version && text == o.text && box_w == o.box_w && box_h == o.box_h && wrap == o.wrap &&
           f.font == g.font && f.size == g.size && f.color.r == g.color.r && f.color.g == g.color.g &&
           f.color.b == g.color.b && f.color.a == g.color.a && f.bold == g.bold && f.align == g.align;
  }
};

struct LayoutEntry {
  std::weak_ptr<const DisplayObject> owner;  // to free the entry once the field is gone
  LayoutKey key;
  Owned<PangoLayout> layout;
  double dx = 0;  // moves an unwrapped layout to its alignment in the box
  uint64_t used = 0;
};

void snap_linear(cairo_matrix_t& m) {
  for (double* v : {&m.xx, &m.yx, &m.xy, &m.yy}) *v = std::round(*v * kLinearGrid) / kLinearGrid;
}

// What decides an object's pixels, as one drawing of the stage saw it: where it
// lands, how faded, its art and, for a text field, everything its text shows.
// Two drawings that see the same list give the same pixels.
struct Seen {
  Matrix m;
  double alpha = 1;
  const Graphics* art = nullptr;
  uint64_t text = 0;  // a digest of the field's text and look; 0 for other objects
};
static_assert(sizeof(Seen) == 9 * 8, "Seen is compared as bytes: no padding");

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void add(const std::string& s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
  void add(const Paint& p) {
    add(p.kind);
    add(p.color);
    for (const GradientStop& st : p.stops) {
      add(st.offset);
      add(st.color);
    }
    add(p.p0);
    add(p.p1);
    add(p.r1);
  }
};

uint64_t text_digest(const TextField& f, bool focused) {
  Digest d;
  d.add(f.text());
  d.add(f.displayAsPassword);
  d.add(f.format.font);
  d.add(f.format.size);
  d.add(f.format.color);
  d.add(f.format.bold);
  d.add(f.format.align);
  d.add(f.boxWidth);
  d.add(f.boxHeight);
  d.add(f.multiline);
  d.add(f.wordWrap);
  d.add(f.background);
  d.add(f.border);
  d.add(f.type() == TextField::Type::Input && focused);
  return d.h | 1;  // never 0
}

bool same_owner(const std::weak_ptr<const Graphics>& w, const GraphicsPtr& g) {
  return !w.expired() && !w.owner_before(g) && !g.owner_before(w);
}

}  // namespace

void set_asset_dir(const std::string& dir) { asset_dir_setting() = dir; }
const std::string& asset_dir() { return asset_dir_setting(); }

struct Renderer::Impl {
  std::string assets = asset_dir_setting();
  Owned<cairo_t> scratch;  // builds paths away from the target's state
  Owned<PangoContext> pango;
  std::unordered_map<const Graphics*, ArtEntry> art;
  std::unordered_map<const TextField*, LayoutEntry> layouts;
  std::unordered_map<std::string, Owned<cairo_surface_t>> images;  // null: failed, told once
  uint64_t draws = 0;
  size_t bitmap_bytes = 0;
  const TextField* focus = nullptr;
  // While drawing: the clip as whole device pixels (when it is such a box),
  // and the object that covers it (content before it is not drawn).
  bool clip_is_pixels = false;
  PixelBox clip;
  const DisplayObject* cover = nullptr;
  // The last drawing as it saw the stage; its art is held so that no new art
  // can come at the address of art it saw.
  std::vector<Seen> drawn, seeing;
  std::vector<GraphicsPtr> drawn_art, seeing_art;
  std::vector<Rect> drawn_box, seeing_box;  // where each seen object may put pixels, stage coordinates
  double drawn_scale = 0, drawn_w = 0, drawn_h = 0;
  Rect seen_stage;

  Impl() {
    make_scratch();
    pango.reset(drawing().pango_font_map_create_context(drawing().pango_cairo_font_map_get_default()));
    // Unhinted metrics and unrounded positions: the same line breaks and glyph
    // places at every scale, so the window and a shot agree.
    cairo_font_options_t* fo = drawing().cairo_font_options_create();
    drawing().cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    drawing().cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    drawing().cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    drawing().pango_cairo_context_set_font_options(pango.get(), fo);
    drawing().cairo_font_options_destroy(fo);
    drawing().pango_context_set_round_glyph_positions(pango.get(), FALSE);
  }

  void make_scratch() {
    cairo_surface_t* s = drawing().cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    scratch.reset(drawing().cairo_create(s));
    drawing().cairo_surface_destroy(s);
  }

  cairo_surface_t* image(const std::string& name) {
    std::string path = (!name.empty() && name[0] == '/') || assets.empty() ? name : assets + "/" + name;
    auto it = images.find(path);
    if (it != images.end()) return it->second.get();
    Owned<cairo_surface_t> s(drawing().cairo_image_surface_create_from_png(path.c_str()));
    cairo_status_t st = drawing().cairo_surface_status(s.get());
    if (st != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "render: cannot load image %s: %s\n", path.c_str(), drawing().cairo_status_to_string(st));
      s.reset();
    }
    return images.emplace(path, std::move(s)).first->second.get();
  }

  ArtEntry& entry_for(const GraphicsPtr& g) {
    auto it = art.find(g.get());
    if (it != art.end() && same_owner(it->second.owner, g)) {
      it->second.used = draws;
      return it->second;
    }
    ArtEntry e;
    e.owner = g;
    e.used = draws;
    e.bounds = g->bounds();
    bool cullable = e.bounds.valid && finite_rect(e.bounds);
    for (const Shape& s : g->shapes) {
      CachedShape c;
      cairo_t* cr = scratch.get();
      drawing().cairo_new_path(cr);
      add_shape_path(cr, s);
      cairo_path_t* path = drawing().cairo_copy_path(cr);
      if (path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0) c.path.reset(path);
      else drawing().cairo_path_destroy(path);
      if (drawing().cairo_status(cr) != CAIRO_STATUS_SUCCESS) make_scratch();  // a NaN in the art
      c.fill.reset(make_gradient(s.fill, 1));
      c.stroke.reset(make_gradient(s.stroke, 1));
      if (s.kind == Shape::Kind::Image) {
        c.image = image(s.image);
        if (c.image && !(s.box.w > 0 && s.box.h > 0)) {
          // Natural size: the art's bounds may not know it.
          Rect natural = Rect::of(s.box.x, s.box.y, drawing().cairo_image_surface_get_width(c.image),
                                  drawing().cairo_image_surface_get_height(c.image));
          e.bounds = e.bounds.united(natural);
        }
      }
      e.shapes.push_back(std::move(c));
    }
    if (!cullable) e.bounds = Rect{};
    ArtEntry& slot = art[g.get()];
    for (const Bitmap& b : slot.bitmaps) bitmap_bytes -= b.bytes();
    slot = std::move(e);
    return slot;
  }

  LayoutEntry& layout_for(const TextField& f) {
    LayoutKey key{f.contentVersion(), f.shownText(), f.format, f.boxWidth, f.boxHeight, f.wordWrap && f.multiline};
    LayoutEntry& e = layouts[&f];
    e.used = draws;
    e.owner = f.weak_from_this();
    if (e.layout && e.key == key) return e;

    PangoLayout* l = drawing().pango_layout_new(pango.get());
    PangoFontDescription* fd = drawing().pango_font_description_new();
    drawing().pango_font_description_set_family(fd, key.format.font.empty() ? "DejaVu Sans" : key.format.font.c_str());
    drawing().pango_font_description_set_weight(fd, key.format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    double size = std::isfinite(key.format.size) ? std::clamp(key.format.size, 1.0, 1000.0) : 18.0;
    drawing().pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    drawing().pango_layout_set_font_description(l, fd);
    drawing().pango_font_description_free(fd);
    // Bad UTF-8 shows as replacement marks instead of cutting the text short.
    gchar* valid = drawing().g_utf8_make_valid(key.text.data(), gssize(key.text.size()));
    drawing().pango_layout_set_text(l, valid, -1);
    drawing().g_free(valid);

    double inner_w = std::max(0.0, f.boxWidth - 2 * kGutter);
    if (!std::isfinite(inner_w)) inner_w = 0;
    if (key.wrap) {
      drawing().pango_layout_set_width(l, int(inner_w * PANGO_SCALE));
      drawing().pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    }
    double k = 0;
    switch (key.format.align) {
      case TextFormat::Align::Left: drawing().pango_layout_set_alignment(l, PANGO_ALIGN_LEFT); break;
      case TextFormat::Align::Centre:
        drawing().pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
        k = 0.5;
        break;
      case TextFormat::Align::Right:
        drawing().pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
        k = 1;
        break;
    }
    e.dx = 0;
    if (!key.wrap) {
      // Lines align among themselves; the block then aligns in the box.
      PangoRectangle logical;
      drawing().pango_layout_get_extents(l, nullptr, &logical);
      e.dx = (inner_w - double(logical.width) / PANGO_SCALE) * k;
    }
    e.layout.reset(l);
    e.key = std::move(key);
    return e;
  }

  void draw_image(cairo_t* cr, const Shape& s, cairo_surface_t* img, double alpha) {
    double w = drawing().cairo_image_surface_get_width(img), h = drawing().cairo_image_surface_get_height(img);
    if (!(w > 0 && h > 0) || !finite_rect(s.box)) return;
    drawing().cairo_save(cr);
    drawing().cairo_translate(cr, s.box.x, s.box.y);
    if (s.box.w > 0 && s.box.h > 0) drawing().cairo_scale(cr, s.box.w / w, s.box.h / h);
    drawing().cairo_set_source_surface(cr, img, 0, 0);
    drawing().cairo_pattern_set_filter(drawing().cairo_get_source(cr), CAIRO_FILTER_GOOD);
    drawing().cairo_paint_with_alpha(cr, alpha);
    drawing().cairo_restore(cr);
  }

  void draw_shapes(cairo_t* cr, const Graphics& g, ArtEntry& e, double alpha) {
    for (size_t i = 0; i < e.shapes.size() && i < g.shapes.size(); ++i) {
      const Shape& s = g.shapes[i];
      CachedShape& c = e.shapes[i];
      if (s.kind == Shape::Kind::Image && c.image) draw_image(cr, s, c.image, alpha);
      if (!c.path) continue;
      bool fill = s.kind != Shape::Kind::Image && s.fill.visible();
      bool stroke = s.stroke.visible() && !(s.stroke_width < 0);
      if (!fill && !stroke) continue;
      drawing().cairo_new_path(cr);
      drawing().cairo_append_path(cr, c.path.get());
      if (fill && set_paint(cr, s.fill, c.fill.get(), alpha)) drawing().cairo_fill_preserve(cr);
      if (stroke && set_paint(cr, s.stroke, c.stroke.get(), alpha)) {
        // Width 0 is a hairline of one unit.
        drawing().cairo_set_line_width(cr, s.stroke_width > 0 ? s.stroke_width : 1);
        drawing().cairo_stroke_preserve(cr);
      }
      drawing().cairo_new_path(cr);
    }
  }

  // The device pixels the art covers under the linear part of m, relative to
  // its origin; false when that cannot be told or is not a sane size.
  static bool device_box(const ArtEntry& e, const cairo_matrix_t& m, PixelBox& box) {
    if (!e.bounds.valid) return false;
    Rect r = grown(e.bounds, 2);  // strokes' hairlines and antialiasing
    double xs[4], ys[4];
    double cx[4] = {r.x, r.right(), r.x, r.right()}, cy[4] = {r.y, r.y, r.bottom(), r.bottom()};
    for (int i = 0; i < 4; ++i) {
      xs[i] = m.xx * cx[i] + m.xy * cy[i];
      ys[i] = m.yx * cx[i] + m.yy * cy[i];
    }
    double x0 = std::floor(*std::min_element(xs, xs + 4)), x1 = std::ceil(*std::max_element(xs, xs + 4));
    double y0 = std::floor(*std::min_element(ys, ys + 4)), y1 = std::ceil(*std::max_element(ys, ys + 4));
    for (double v : {x0, x1, y0, y1})
      if (!(std::abs(v) < kMaxDevicePixels)) return false;
    box = {int(x0), int(y0), int(x1), int(y1)};
    return !box.empty();
  }

  // The art's bitmap for the linear part of m, made when missing; null when
  // the art is too big (or unbounded) to keep as one bitmap. m's linear part is
  // rounded first (see snap_linear), so the bitmap is the art at exactly m.
  Bitmap* bitmap_for(const Graphics& g, ArtEntry& e, const cairo_matrix_t& m) {
    if (Bitmap* kept = find_bitmap(e, m, nullptr)) {
      kept->used = draws;
      return kept;
    }
    PixelBox box;
    if (!device_box(e, m, box) || double(box.x1 - box.x0) * double(box.y1 - box.y0) > kMaxBitmapPixels) return nullptr;
    return make_bitmap(g, e, m, box, false);
  }

  // The tile of big art at m whose top-left is (x, y) relative to the art's
  // origin, made when missing; clipped to the art's own box.
  Bitmap* tile_for(const Graphics& g, ArtEntry& e, const cairo_matrix_t& m, const PixelBox& whole, int x, int y) {
    PixelBox at{x, y, 0, 0};
    if (Bitmap* kept = find_bitmap(e, m, &at)) {
      kept->used = draws;
      return kept;
    }
    PixelBox box{x, y, std::min(x + kTilePixels, whole.x1), std::min(y + kTilePixels, whole.y1)};
    return make_bitmap(g, e, m, box, true);
  }

  // Draws the art at m into a new bitmap of the device box and keeps it.
  Bitmap* make_bitmap(const Graphics& g, ArtEntry& e, const cairo_matrix_t& m, const PixelBox& box, bool tile) {
    Bitmap b{m.xx, m.yx, m.xy, m.yy, nullptr, box.x0, box.y0, draws, {}, tile};
    b.pixels.reset(drawing().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.x1 - box.x0, box.y1 - box.y0));
    if (drawing().cairo_surface_status(b.pixels.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    {
      Owned<cairo_t> bc(drawing().cairo_create(b.pixels.get()));
      cairo_matrix_t at = m;
      at.x0 = -box.x0;
      at.y0 = -box.y0;
      drawing().cairo_set_matrix(bc.get(), &at);
      drawing().cairo_set_line_join(bc.get(), CAIRO_LINE_JOIN_ROUND);
      drawing().cairo_set_line_cap(bc.get(), CAIRO_LINE_CAP_ROUND);
      draw_shapes(bc.get(), g, e, 1.0);
    }
    drawing().cairo_surface_flush(b.pixels.get());
    b.opaque = opaque_box(b.pixels.get());
    bitmap_bytes += b.bytes();
    if (e.bitmaps.size() >= kBitmapsPerArt) {
      auto oldest = std::min_element(e.bitmaps.begin(), e.bitmaps.end(),
                                     [](const Bitmap& p, const Bitmap& q) { return p.used < q.used; });
      bitmap_bytes -= oldest->bytes();
      *oldest = std::move(b);
    } else {
      e.bitmaps.push_back(std::move(b));
    }
    if (bitmap_bytes > kBitmapBudgetBytes) trim_bitmaps();
    PixelBox at{box.x0, box.y0, 0, 0};
    return find_bitmap(e, m, tile ? &at : nullptr);  // the trim may have moved it
  }

  // The whole bitmap for m (tile null), or the tile at tile's top-left.
  static Bitmap* find_bitmap(ArtEntry& e, const cairo_matrix_t& m, const PixelBox* tile) {
    for (Bitmap& b : e.bitmaps)
      if (b.a == m.xx && b.b == m.yx && b.c == m.xy && b.d == m.yy && b.tile == (tile != nullptr) &&
          (!tile || (b.x == tile->x0 && b.y == tile->y0)))
        return &b;
    return nullptr;
  }

  // Art too big for one bitmap is kept as tiles of whole pixels, each made
  // when it first comes into the clip; false when the art cannot be tiled.
  bool draw_tiles(cairo_t* cr, const Graphics& g, ArtEntry& e, const cairo_matrix_t& m, int ox, int oy, double alpha) {
    PixelBox whole;
    if (!device_box(e, m, whole)) return false;
    double x1, y1, x2, y2;
    drawing().cairo_save(cr);
    drawing().cairo_identity_matrix(cr);
    drawing().cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    drawing().cairo_restore(cr);
    // The part of the art in the clip, relative to the art's origin.
    int vx0 = std::max(whole.x0, int(std::floor(x1)) - ox), vx1 = std::min(whole.x1, int(std::ceil(x2)) - ox);
    int vy0 = std::max(whole.y0, int(std::floor(y1)) - oy), vy1 = std::min(whole.y1, int(std::ceil(y2)) - oy);
    for (int ty = whole.y0 + (vy0 - whole.y0) / kTilePixels * kTilePixels; ty < vy1; ty += kTilePixels)
      for (int tx = whole.x0 + (vx0 - whole.x0) / kTilePixels * kTilePixels; tx < vx1; tx += kTilePixels)
        if (Bitmap* t = tile_for(g, e, m, whole, tx, ty)) blit(cr, *t, ox + t->x, oy + t->y, alpha);
    return true;
  }

  // Frees the least recently used bitmaps of every art until a quarter of the
  // budget is free, sparing those of the frame being drawn.
  void trim_bitmaps() {
    struct Old {
      uint64_t used;
      ArtEntry* entry;
      size_t index;
    };
    std::vector<Old> all;
    for (auto& [key, entry] : art)
      for (size_t i = 0; i < entry.bitmaps.size(); ++i)
        if (entry.bitmaps[i].used != draws) all.push_back({entry.bitmaps[i].used, &entry, i});
    std::sort(all.begin(), all.end(), [](const Old& p, const Old& q) { return p.used < q.used; });
    std::vector<ArtEntry*> touched;
    for (const Old& o : all) {
      if (bitmap_bytes <= kBitmapBudgetBytes / 4 * 3) break;
      Bitmap& b = o.entry->bitmaps[o.index];
      bitmap_bytes -= b.bytes();
      b.pixels.reset();
      touched.push_back(o.entry);
    }
    for (ArtEntry* e : touched)
      e->bitmaps.erase(std::remove_if(e->bitmaps.begin(), e->bitmaps.end(), [](const Bitmap& b) { return !b.pixels; }),
                       e->bitmaps.end());
  }

  void draw_art(cairo_t* cr, const GraphicsPtr& g, double alpha) {
    ArtEntry& e = entry_for(g);
    if (e.bounds.valid) {
      double x1, y1, x2, y2;
      drawing().cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
      if (!grown(e.bounds, 1).intersects(Rect::of(x1, y1, x2 - x1, y2 - y1))) return;
    }
    cairo_matrix_t m;
    drawing().cairo_get_matrix(cr, &m);
    snap_linear(m);
    double ox = std::round(m.x0), oy = std::round(m.y0);
    if (Bitmap* b = std::abs(ox) < 1e6 && std::abs(oy) < 1e6 ? bitmap_for(*g, e, m) : nullptr) {
      blit(cr, *b, int(ox) + b->x, int(oy) + b->y, alpha);
      return;
    }
    if (std::abs(ox) < 1e6 && std::abs(oy) < 1e6 && draw_tiles(cr, *g, e, m, int(ox), int(oy), alpha)) return;
    draw_shapes(cr, *g, e, alpha);
  }

  // Whole pixels: the art moves without being drawn again. In a clip of whole
  // pixels at full opacity, its opaque box is a plain copy (an opaque pixel
  // drawn over any other gives itself) and only the rest is blended.
  void blit(cairo_t* cr, const Bitmap& b, int x, int y, double alpha) {
    drawing().cairo_save(cr);
    drawing().cairo_identity_matrix(cr);
    drawing().cairo_set_source_surface(cr, b.pixels.get(), x, y);
    if (alpha >= 1 && clip_is_pixels && !b.opaque.empty()) {
      PixelBox o = b.opaque.moved(x, y);
      drawing().cairo_rectangle(cr, o.x0, o.y0, o.x1 - o.x0, o.y1 - o.y0);
      drawing().cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      drawing().cairo_fill(cr);
      drawing().cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      drawing().cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      drawing().cairo_rectangle(cr, x, y, drawing().cairo_image_surface_get_width(b.pixels.get()),
                                drawing().cairo_image_surface_get_height(b.pixels.get()));
      drawing().cairo_rectangle(cr, o.x0, o.y0, o.x1 - o.x0, o.y1 - o.y0);
      drawing().cairo_fill(cr);
    } else {
      drawing().cairo_paint_with_alpha(cr, alpha);
    }
    drawing().cairo_restore(cr);
  }

  // The last object in drawing order whose art, as a bitmap kept from an
  // earlier drawing, covers the whole clip with opaque pixels at full
  // opacity: nothing drawn before it can show (null: none). The walk makes
  // the same transforms as draw_object.
  const DisplayObject* find_cover(const DisplayObject& o, const cairo_matrix_t& parent, double alpha,
                                  const DisplayObject* found) {
    if (!o.visible) return found;
    double a = std::min(alpha * o.alpha, 1.0);
    if (!(a > 0)) return found;
    Matrix om = o.matrix();
    cairo_matrix_t local, next, check;
    drawing().cairo_matrix_init(&local, om.a, om.b, om.c, om.d, om.tx, om.ty);
    drawing().cairo_matrix_multiply(&next, &local, &parent);
    check = next;
    if (drawing().cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS) return found;
    if (o.art && a >= 1 && covers(o.art, next)) found = &o;
    for (const DisplayPtr& child : o.children())
      if (child) found = find_cover(*child, next, a, found);
    return found;
  }

  bool covers(const GraphicsPtr& g, cairo_matrix_t m) {
    auto it = art.find(g.get());
    if (it == art.end() || !same_owner(it->second.owner, g)) return false;
    snap_linear(m);
    double ox = std::round(m.x0), oy = std::round(m.y0);
    if (!(std::abs(ox) < 1e6 && std::abs(oy) < 1e6)) return false;
    const Bitmap* b = find_bitmap(it->second, m, nullptr);
    return b && !b->opaque.empty() && b->opaque.moved(int(ox) + b->x, int(oy) + b->y).contains(clip);
  }

  void draw_text(cairo_t* cr, const TextField& f, double alpha) {
    double w = f.boxWidth, h = f.boxHeight;
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    LayoutEntry& e = layout_for(f);
    drawing().cairo_save(cr);
    drawing().cairo_rectangle(cr, 0, 0, w, h);
    if (set_paint(cr, f.background, nullptr, alpha)) drawing().cairo_fill_preserve(cr);
    drawing().cairo_clip(cr);  // text does not spill out of its box
    set_color(cr, f.format.color, alpha);
    drawing().cairo_move_to(cr, kGutter + e.dx, kGutter);
    drawing().pango_cairo_show_layout(cr, e.layout.get());
    if (f.type() == TextField::Type::Input && focus == &f) {
      PangoRectangle caret;
      drawing().pango_layout_get_cursor_pos(e.layout.get(), int(e.key.text.size()), &caret, nullptr);
      drawing().cairo_rectangle(cr, kGutter + e.dx + double(caret.x) / PANGO_SCALE,
                                kGutter + double(caret.y) / PANGO_SCALE, 1, double(caret.height) / PANGO_SCALE);
      drawing().cairo_fill(cr);
    }
    drawing().cairo_reset_clip(cr);
    drawing().cairo_restore(cr);
    if (f.border.visible()) {
      drawing().cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
      set_paint(cr, f.border, nullptr, alpha);
      drawing().cairo_set_line_width(cr, 1);
      drawing().cairo_stroke(cr);
    }
  }

  void draw_object(cairo_t* cr, const DisplayObject& o, double alpha) {
    if (!o.visible) return;
    double a = std::min(alpha * o.alpha, 1.0);
    if (!(a > 0)) return;  // nothing of the subtree would show (NaN too)
    Matrix m = o.matrix();
    cairo_matrix_t local, ctm, next, check;
    drawing().cairo_matrix_init(&local, m.a, m.b, m.c, m.d, m.tx, m.ty);
    drawing().cairo_get_matrix(cr, &ctm);
    drawing().cairo_matrix_multiply(&next, &local, &ctm);
    check = next;
    // A flat (scale 0) or broken transform would put cr in a sticky error state.
    if (drawing().cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS) return;
    drawing().cairo_save(cr);
    drawing().cairo_set_matrix(cr, &next);
    if (cover == &o) cover = nullptr;
    // A MovieClip keeps its current frame's art in `art`, so one look serves both.
    if (o.art && !cover) draw_art(cr, o.art, a);
    auto* field = cover ? nullptr : dynamic_cast<const TextField*>(&o);
    if (field) draw_text(cr, *field, a);
    for (const DisplayPtr& child : o.children())
      if (child) draw_object(cr, *child, a);
    drawing().cairo_restore(cr);
  }

  // Where content with these own bounds, placed by m, may put pixels (stage
  // coordinates; the whole stage when that cannot be told); invalid when it
  // lies wholly off the stage.
  Rect reach(const Matrix& m, const Rect& own) const {
    if (!own.valid || !finite_rect(own)) return seen_stage;
    Rect r = m.apply(grown(own, 2));
    if (!finite_rect(r)) return seen_stage;
    return r.intersects(seen_stage) ? r : Rect{};
  }

  // The objects whose own content the drawing may put on the stage, in its
  // order (the same skips as draw_object). Objects that draw nothing of their
  // own (containers) and content wholly off the stage change no pixel.
  void see(const DisplayObject& o, const Matrix& parent, double alpha, const TextField* focused) {
    if (!o.visible) return;
    double a = std::min(alpha * o.alpha, 1.0);
    if (!(a > 0)) return;
    Matrix m = parent * o.matrix();
    auto* field = dynamic_cast<const TextField*>(&o);
    Rect box = o.art ? reach(m, entry_for(o.art).bounds) : Rect{};
    if (field) box = box.united(reach(m, Rect::of(0, 0, field->boxWidth, field->boxHeight)));
    if (box.valid) {
      seeing.push_back(Seen{m, a, o.art.get(), field ? text_digest(*field, field == focused) : 0});
      seeing_box.push_back(box);
      if (o.art) seeing_art.push_back(o.art);
    }
    for (const DisplayPtr& child : o.children())
      if (child) see(*child, m, a, focused);
  }

  void see_stage(const Stage& stage) {
    seeing.clear();
    seeing_art.clear();
    seeing_box.clear();
    seen_stage = Rect::of(0, 0, stage.stageWidth(), stage.stageHeight());
    if (stage.top()) see(*stage.top(), Matrix{}, 1.0, stage.focus());
  }

  // Where the last drawing and what is seen now differ: nowhere (empty), or
  // stage areas that hold every difference. When the same objects are seen in
  // the same order, the pixels outside the places of those that changed
  // (where they were and where they are) are made of the same layers and stay
  // as they are.
  std::vector<Rect> differences(const Stage& stage, double scale) const {
    if (drawn_scale != scale || drawn_w != stage.stageWidth() || drawn_h != stage.stageHeight() ||
        drawn.size() != seeing.size())
      return {seen_stage};
    std::vector<Rect> areas;
    for (size_t i = 0; i < drawn.size(); ++i)
      if (std::memcmp(&drawn[i], &seeing[i], sizeof(Seen)) != 0) {
        add_area(areas, drawn_box[i]);
        add_area(areas, seeing_box[i]);
      }
    // Each area is a walk of the whole tree: past a few, one area serves better.
    double total = 0;
    for (const Rect& r : areas) total += r.w * r.h;
    if (areas.size() > kMaxAreas || total > 0.5 * seen_stage.w * seen_stage.h) {
      Rect all;
      for (const Rect& r : areas) all = all.united(r);
      areas.assign(1, all);
    }
    return areas;
  }

  // Adds r, merged with every area it meets or nearly meets (pixels are
  // rounded out around each area).
  static void add_area(std::vector<Rect>& areas, Rect r) {
    for (size_t i = 0; i < areas.size();) {
      if (grown(areas[i], 4).intersects(r)) {
        r = r.united(areas[i]);
        areas.erase(areas.begin() + std::ptrdiff_t(i));
        i = 0;
      } else {
        ++i;
      }
    }
    areas.push_back(r);
  }

  void remember_drawn(const Stage& stage, double scale) {
    see_stage(stage);
    drawn.swap(seeing);
    drawn_art.swap(seeing_art);
    drawn_box.swap(seeing_box);
    drawn_scale = scale;
    drawn_w = stage.stageWidth();
    drawn_h = stage.stageHeight();
  }

  void sweep() {
    for (auto it = art.begin(); it != art.end();) {
      if (!it->second.owner.expired() && draws - it->second.used <= kKeepDraws) {
        ++it;
        continue;
      }
      for (const Bitmap& b : it->second.bitmaps) bitmap_bytes -= b.bytes();
      it = art.erase(it);
    }
    for (auto it = layouts.begin(); it != layouts.end();)
      it = it->second.owner.expired() || draws - it->second.used > kKeepDraws ? layouts.erase(it) : std::next(it);
  }
};

// Without cairo and pango a renderer has nothing to draw with: it draws nothing.
Renderer::Renderer() : impl_(load_drawing() ? std::make_unique<Impl>() : nullptr) {}
Renderer::~Renderer() = default;

void Renderer::set_asset_dir(const std::string& dir) {
  if (impl_) impl_->assets = dir;
}

namespace {

// Clips cr to the area (user coordinates) rounded out to whole device pixels
// and 2 more (bitmaps snap to whole pixels): inside it every pixel is drawn
// exactly as a drawing of the whole stage draws it.
void clip_to_pixels(cairo_t* cr, const Rect& area) {
  double x0 = area.x, y0 = area.y, x1 = area.right(), y1 = area.bottom();
  drawing().cairo_user_to_device(cr, &x0, &y0);
  drawing().cairo_user_to_device(cr, &x1, &y1);
  double l = std::floor(std::min(x0, x1)) - 2, t = std::floor(std::min(y0, y1)) - 2;
  double r = std::ceil(std::max(x0, x1)) + 2, b = std::ceil(std::max(y0, y1)) + 2;
  cairo_matrix_t m;
  drawing().cairo_get_matrix(cr, &m);
  drawing().cairo_identity_matrix(cr);
  drawing().cairo_rectangle(cr, l, t, r - l, b - t);
  drawing().cairo_set_matrix(cr, &m);
  drawing().cairo_clip(cr);
}

}  // namespace

void Renderer::draw(cairo_t* cr, const Stage& stage, double scale) {
  draw_area(cr, stage, scale, Rect::of(0, 0, stage.stageWidth(), stage.stageHeight()));
}

void Renderer::draw_area(cairo_t* cr, const Stage& stage, double scale, const Rect& area) {
  if (!impl_ || !cr || drawing().cairo_status(cr) != CAIRO_STATUS_SUCCESS || !(scale > 0) || !std::isfinite(scale))
    return;
  Impl& s = *impl_;
  ++s.draws;
  s.focus = stage.focus();
  drawing().cairo_save(cr);
  drawing().cairo_scale(cr, scale, scale);
  if (area.valid && finite_rect(area)) clip_to_pixels(cr, area);
  drawing().cairo_rectangle(cr, 0, 0, stage.stageWidth(), stage.stageHeight());
  drawing().cairo_clip(cr);
  s.clip_is_pixels = pixel_clip(cr, s.clip);
  s.cover = nullptr;
  if (s.clip_is_pixels && stage.top()) {
    cairo_matrix_t m;
    drawing().cairo_get_matrix(cr, &m);
    s.cover = s.find_cover(*stage.top(), m, 1.0, nullptr);
  }
  if (!s.cover) {
    drawing().cairo_set_source_rgb(cr, 1, 1, 1);
    drawing().cairo_paint(cr);
  }
  drawing().cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  drawing().cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (stage.top()) s.draw_object(cr, *stage.top(), 1.0);
  drawing().cairo_restore(cr);
  s.cover = nullptr;
  s.clip_is_pixels = false;
  s.remember_drawn(stage, scale);
  s.focus = nullptr;
  if (s.draws % kSweepEvery == 0) s.sweep();
}

std::vector<Rect> Renderer::changed_areas(const Stage& stage, double scale) {
  if (!impl_) return {};
  impl_->see_stage(stage);
  return impl_->differences(stage, scale);
}

bool Renderer::changed(const Stage& stage, double scale) { return !changed_areas(stage, scale).empty(); }

TextMetrics Renderer::measure(const TextField& field) {
  if (!impl_) return {};
  LayoutEntry& e = impl_->layout_for(field);
  PangoRectangle ink, logical;
  drawing().pango_layout_get_extents(e.layout.get(), &ink, &logical);
  TextMetrics m;
  m.textWidth = double(logical.width) / PANGO_SCALE;
  m.textHeight = double(logical.height) / PANGO_SCALE;
  if (ink.width > 0 && ink.height > 0)
    m.ink = Rect::of(kGutter + e.dx + double(ink.x) / PANGO_SCALE, kGutter + double(ink.y) / PANGO_SCALE,
                     double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE);
  m.numLines = drawing().pango_layout_get_line_count(e.layout.get());
  m.unknownGlyphs = drawing().pango_layout_get_unknown_glyphs_count(e.layout.get());
  return m;
}

Renderer::CacheSizes Renderer::cache_sizes() const {
  if (!impl_) return {};
  return CacheSizes{impl_->art.size(), impl_->layouts.size(), impl_->images.size(), impl_->bitmap_bytes};
}

bool write_png(const Stage& stage, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    std::string msg = "cannot write PNG " + path + ": " + why;
    if (error) *error = msg;
    else std::fprintf(stderr, "render: %s\n", msg.c_str());
    return false;
  };
  if (!load_drawing()) return fail("cairo and pango cannot be loaded");
  // One renderer for every shot: images load once, layouts stay warm.
  static Renderer renderer;
  renderer.set_asset_dir(asset_dir());
  double w = std::ceil(stage.stageWidth()), h = std::ceil(stage.stageHeight());
  if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384)) return fail("the stage has no drawable size");
  // RGB24, as the window's texture: the stage is opaque.
  Owned<cairo_surface_t> surface(drawing().cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(w), int(h)));
  {
    Owned<cairo_t> cr(drawing().cairo_create(surface.get()));
    renderer.draw(cr.get(), stage, 1.0);
  }
  drawing().cairo_surface_flush(surface.get());
  cairo_status_t st = drawing().cairo_surface_write_to_png(surface.get(), path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) return fail(drawing().cairo_status_to_string(st));
  return true;
}

}  // namespace platform
