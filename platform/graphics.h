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
  Rect box;             // Rect, RoundRect, Ellipse, Image
  double radius = 0;    // RoundRect
  std::vector<PathOp> path;  // Path, in the object's coordinates
  std::string image;    // Image: file name under the assets folder
  Paint fill;
  Paint stroke;
  double stroke_width = 0;
};

class Graphics {
 public:
  std::vector<Shape> shapes;

  // The union of every shape, strokes included.
  Rect bounds() const;
  // True when p lies inside a filled shape (or on a stroke), on its exact outline.
  bool contains(Point p) const;
};

using GraphicsPtr = std::shared_ptr<const Graphics>;

}  // namespace platform
