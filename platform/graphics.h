// Vector art of a display object: a list of filled and stroked shapes in the
// object's own coordinates. Art is immutable once built and shared between
// clips, so a renderer may cache it by address.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color rgb(uint32_t hex, double alpha = 1.0) {
    return Color{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), uint8_t(alpha * 255 + 0.5)};
  }
};

struct GradientStop {
  double offset = 0;
  Color color;
};

struct Paint {
  enum class Kind { None, Solid, Linear, Radial };
  Kind kind = Kind::None;
  Color color;
  std::vector<GradientStop> stops;  // Linear and Radial
  Point p0, p1;                     // Linear: from p0 to p1. Radial: centre p0, radius r1
  double r1 = 0;

  static Paint none() { return Paint{}; }
  static Paint solid(Color c) {
    Paint p;
    p.kind = Kind::Solid;
    p.color = c;
    return p;
  }
  bool visible() const { return kind != Kind::None; }
};

struct PathOp {
  enum class Kind { Move, Line, Curve, Close };
  Kind kind = Kind::Move;
  Point p1, p2, p3;  // Curve: two control points and the end; Move/Line: p1
};

struct Shape {
  enum class Kind { Rect, RoundRect, Ellipse, Path, Image };
  Kind kind = Kind::Rect;
  Rect box;                  // Rect, RoundRect, Ellipse, Image
  double radius = 0;         // RoundRect
  std::vector<PathOp> path;  // Path, in the object's coordinates
  std::string image;         // Image: file name under the assets folder
  Paint fill;
  Paint stroke;
  double stroke_width = 0;
};

class Graphics {
 public:
  std::vector<Shape> shapes;

  // The union of every shape, strokes included.
  // Hit tests ask this of many objects in every frame, so it is kept with the outline.
  Rect bounds() const;
  // True when p lies inside a filled shape (or on a stroke), on its exact outline.
  // Pointer moves ask this of many objects at once, so it allocates nothing:
  // the outline (paths flattened into polygons) and a box around everything
  // that can be hit are kept, and made again only once the shapes change.
  bool contains(Point p) const;

  // A stretch in which no art is changed in place: within it each art
  // compares its kept outline with its shapes only once, however many
  // objects share it and however often it is tested. Every hit test and
  // bounds query of the display list is one; a caller that tests the same
  // art many times in a row (a probe stepped until it is clear) may hold one
  // around them. Art reached through a GraphicsPtr (const) cannot change in
  // place at all. Queries nest; the outermost one counts.
  class Query {
   public:
    Query();
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
  };

 private:
  // What the point test and the bounds read of one shape; compared with
  // `shapes` before it is read (once per query), so a change to the shapes
  // is always seen.
  struct HitShape {
    Shape::Kind kind = Shape::Kind::Rect;
    Rect box;    // as the shape has it
    Rect outer;  // the box grown by half a visible stroke; a path's: the box of its points
    bool finite = true;  // a path: every point finite, so none outside `outer` is inside
    double radius = 0;
    double grow = 0;
    size_t ops = 0, op_count = 0;      // the shape's path in `hit_ops_`
    size_t polys = 0, poly_count = 0;  // its polygons in `hit_polys_`
  };
  struct Poly {
    size_t first = 0, count = 0;  // points in `hit_points_`
  };
  bool outline_current() const;
  void make_outline() const;
  void keep_outline() const;
  bool shape_contains(const HitShape& h, Point p) const;

  mutable std::vector<HitShape> hit_shapes_;
  mutable std::vector<PathOp> hit_ops_;
  mutable std::vector<Poly> hit_polys_;
  mutable std::vector<Point> hit_points_;
  mutable Rect hit_box_;  // invalid: nothing can be hit
  mutable Rect bounds_;
  mutable bool hit_made_ = false;
  mutable uint64_t checked_in_ = 0;  // the query that last compared the outline
};

using GraphicsPtr = std::shared_ptr<const Graphics>;

}  // namespace platform
