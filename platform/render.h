// Draws the display list with cairo (vector art, gradients, PNG images) and
// pango (text). The window and headless screenshots share this one code path,
// so a shot is pixel for pixel what the window shows at scale 1.
//
// Drawing order: depth first, an object's own art below its children; alpha
// multiplies down the tree and fades each art and text as a whole; a hidden
// object and its subtree are skipped.
//
// What does not change between frames is kept. Art (immutable and shared, so
// its address is a key, checked against a weak reference) keeps its cairo
// paths and gradients, and a bitmap per linear transform (scale, rotation) of
// the output: art that only moves is copied, not drawn again. For that, art
// lands on whole output pixels (as a bitmap that snaps), always, so a frame's
// pixels never depend on what was cached. Art too big for a bitmap is drawn as
// vectors. A text field keeps its pango layout; an image file is loaded once.
// Entries not used for a while are freed, bitmaps within a memory budget.
//
// Each drawing also notes what it saw: for every object that puts content of
// its own on the stage, its place, fade, art and text. Seeing the same again
// means the same pixels, so a frame like the last one need not be drawn at
// all, and one where only some objects changed needs drawing only where they
// were and are (changed_areas, draw_area).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

typedef struct _cairo cairo_t;

namespace platform {

class Stage;
class TextField;

// Where Image shapes' file names are looked up (relative names only); "assets"
// until set. Read when a Renderer is made.
void set_asset_dir(const std::string& dir);
const std::string& asset_dir();

// What pango made of a text field (own coordinates, the 2-unit gutter included).
struct TextMetrics {
  double textWidth = 0, textHeight = 0;  // the laid-out text's logical size
  Rect ink;                              // pixels the glyphs touch; invalid when none
  int numLines = 0;
  int unknownGlyphs = 0;  // characters the font could not show
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void set_asset_dir(const std::string& dir);

  // Paints the stage (white, clipped to the stage's rectangle) and its display
  // list. The stage's top-left lands on cr's current origin; one stage unit is
  // `scale` units of cr.
  void draw(cairo_t* cr, const Stage& stage, double scale);
  // The same, but only `area` of the stage (stage coordinates, rounded out to
  // whole pixels of cr's target and 2 more) over what the target holds: the
  // rest of it must still hold this renderer's last drawing.
  void draw_area(cairo_t* cr, const Stage& stage, double scale, const Rect& area);

  // What drawing the stage now at `scale` would change since the last draw:
  // nothing when nothing on it moved, changed, came or went (the same pixels),
  // otherwise stage areas that hold every pixel that may differ; drawing each
  // with draw_area brings the target up to date.
  std::vector<Rect> changed_areas(const Stage& stage, double scale);
  bool changed(const Stage& stage, double scale);

  TextMetrics measure(const TextField& field);

  // Entries held now, for tests of the cache's bounds.
  struct CacheSizes {
    size_t art = 0, layouts = 0, images = 0, bitmap_bytes = 0;
  };
  CacheSizes cache_sizes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes the stage as a PNG of the stage's size (800 x 480) without a window.
// False (and why, in *error) when the file cannot be written.
bool write_png(const Stage& stage, const std::string& path, std::string* error = nullptr);

}  // namespace platform
